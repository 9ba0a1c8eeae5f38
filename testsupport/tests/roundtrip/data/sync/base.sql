CREATE TABLE regions (
  region_id NUMBER(4) NOT NULL,
  name VARCHAR2(30) NOT NULL,
  CONSTRAINT regions_pk PRIMARY KEY (region_id)
);
CREATE TABLE customers (
  customer_id NUMBER(6) NOT NULL,
  region_id NUMBER(4),
  name VARCHAR2(40) NOT NULL,
  city VARCHAR2(20),
  credit NUMBER(8,2),
  CONSTRAINT customers_pk PRIMARY KEY (customer_id),
  CONSTRAINT customers_region_fk FOREIGN KEY (region_id) REFERENCES regions (region_id),
  CONSTRAINT customers_credit_ck CHECK (credit >= 0)
);
CREATE INDEX customers_city_ix ON customers (city);
CREATE TABLE notes (
  note_id NUMBER(6) NOT NULL,
  body VARCHAR2(100),
  CONSTRAINT notes_pk PRIMARY KEY (note_id)
);
CREATE VIEW customer_names AS SELECT customer_id, name FROM customers;
CREATE OR REPLACE PACKAGE customer_api IS
  FUNCTION credit_of(p_id IN NUMBER) RETURN NUMBER;
END customer_api;
/
CREATE OR REPLACE PACKAGE BODY customer_api IS
  FUNCTION credit_of(p_id IN NUMBER) RETURN NUMBER IS
    v_credit NUMBER;
  BEGIN
    SELECT credit INTO v_credit FROM customers WHERE customer_id = p_id;
    RETURN v_credit;
  END credit_of;
END customer_api;
/
CREATE OR REPLACE TRIGGER customers_bi BEFORE INSERT ON customers FOR EACH ROW
BEGIN
  IF :NEW.credit IS NULL THEN
    :NEW.credit := 0;
  END IF;
END;
/
