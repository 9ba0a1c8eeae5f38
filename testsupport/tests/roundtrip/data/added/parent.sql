CREATE TABLE parent (
  parent_id NUMBER(6) NOT NULL,
  name VARCHAR2(100),
  CONSTRAINT parent_pk PRIMARY KEY (parent_id)
);
CREATE TABLE child (
  child_id NUMBER(6) NOT NULL,
  parent_id NUMBER(6),
  CONSTRAINT child_pk PRIMARY KEY (child_id)
);
