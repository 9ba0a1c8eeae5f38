CREATE TABLE orders_by_month (
  order_id NUMBER(10) NOT NULL,
  ordered DATE NOT NULL,
  customer_id NUMBER(6)
) PARTITION BY RANGE (ordered) SUBPARTITION BY HASH (customer_id) SUBPARTITIONS 2 (
  PARTITION orders_2024 VALUES LESS THAN (TO_DATE('2025-01-01', 'YYYY-MM-DD')),
  PARTITION orders_max VALUES LESS THAN (MAXVALUE)
);
CREATE INDEX orders_customer_ix ON orders_by_month (customer_id) LOCAL;
