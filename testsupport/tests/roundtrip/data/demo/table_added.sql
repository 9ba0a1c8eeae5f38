CREATE TABLE locations (
  location_id NUMBER(4) NOT NULL,
  city VARCHAR2(30) NOT NULL,
  country_code CHAR(2),
  CONSTRAINT loc_id_pk PRIMARY KEY (location_id)
);
