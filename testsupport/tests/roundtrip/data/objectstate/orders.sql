CREATE TABLE orders (
  order_id NUMBER(6) NOT NULL,
  total NUMBER(8,2),
  CONSTRAINT orders_pk PRIMARY KEY (order_id)
);
INSERT INTO orders (order_id, total) VALUES (1, 10);
INSERT INTO orders (order_id, total) VALUES (2, 25.5);
