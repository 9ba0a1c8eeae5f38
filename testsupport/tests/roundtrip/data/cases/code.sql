CREATE TABLE orders (
  order_id NUMBER(10) NOT NULL,
  status VARCHAR2(10) DEFAULT 'NEW' NOT NULL,
  total NUMBER(12,2),
  CONSTRAINT orders_pk PRIMARY KEY (order_id),
  CONSTRAINT orders_status_ck CHECK (status IN ('NEW', 'PAID', 'SENT'))
);
CREATE SEQUENCE orders_seq START WITH 100 INCREMENT BY 10 MAXVALUE 999999 CACHE 5;
CREATE VIEW open_orders AS SELECT order_id, total FROM orders WHERE status <> 'SENT';
CREATE OR REPLACE FUNCTION order_total(p_id IN NUMBER) RETURN NUMBER IS
  v_total NUMBER;
BEGIN
  SELECT total INTO v_total FROM orders WHERE order_id = p_id;
  RETURN v_total;
END;
/
CREATE OR REPLACE PROCEDURE pay_order(p_id IN NUMBER) IS
BEGIN
  UPDATE orders SET status = 'PAID' WHERE order_id = p_id;
END;
/
CREATE OR REPLACE PACKAGE order_api IS
  FUNCTION next_id RETURN NUMBER;
END order_api;
/
CREATE OR REPLACE PACKAGE BODY order_api IS
  FUNCTION next_id RETURN NUMBER IS
    v_id NUMBER;
  BEGIN
    SELECT orders_seq.NEXTVAL INTO v_id FROM dual;
    RETURN v_id;
  END next_id;
END order_api;
/
CREATE OR REPLACE TRIGGER orders_bi BEFORE INSERT ON orders FOR EACH ROW
BEGIN
  IF :NEW.total IS NULL THEN
    :NEW.total := 0;
  END IF;
END;
/
