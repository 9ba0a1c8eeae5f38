CREATE TABLE order_summary (
  order_id NUMBER(6) NOT NULL,
  total NUMBER(8,2),
  doubled NUMBER,
  tripled NUMBER
);
