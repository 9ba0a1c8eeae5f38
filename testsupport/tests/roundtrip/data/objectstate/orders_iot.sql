CREATE TABLE orders (
  order_id NUMBER(6) NOT NULL,
  total NUMBER(8,2),
  CONSTRAINT orders_pk PRIMARY KEY (order_id)
) ORGANIZATION INDEX;
