CREATE TABLE every_type (
  id NUMBER(10) NOT NULL,
  name VARCHAR2(40 CHAR),
  code CHAR(3),
  label NVARCHAR2(20),
  flag NCHAR(1),
  amount NUMBER(12,2),
  ratio NUMBER,
  measure FLOAT(20),
  born DATE,
  stamp TIMESTAMP(6),
  zoned TIMESTAMP(3) WITH TIME ZONE,
  pause INTERVAL DAY(2) TO SECOND(6),
  span INTERVAL YEAR(2) TO MONTH,
  bytes RAW(16),
  note CLOB,
  picture BLOB,
  CONSTRAINT every_type_pk PRIMARY KEY (id)
);
