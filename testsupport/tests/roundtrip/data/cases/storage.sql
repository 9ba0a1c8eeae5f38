CREATE CLUSTER stock_cluster (product_id NUMBER(10)) SIZE 512;
CREATE INDEX stock_cluster_ix ON CLUSTER stock_cluster;
CREATE TABLE products (
  product_id NUMBER(10) NOT NULL,
  name VARCHAR2(40),
  CONSTRAINT products_pk PRIMARY KEY (product_id)
) CLUSTER stock_cluster (product_id);
CREATE TABLE product_codes (
  code VARCHAR2(12) NOT NULL,
  product_id NUMBER(10),
  CONSTRAINT product_codes_pk PRIMARY KEY (code)
) ORGANIZATION INDEX;
CREATE TABLE sales (
  sale_id NUMBER(10) NOT NULL,
  sold DATE NOT NULL,
  amount NUMBER(10,2)
) PARTITION BY RANGE (sold) (
  PARTITION sales_2025 VALUES LESS THAN (TO_DATE('2026-01-01', 'YYYY-MM-DD')),
  PARTITION sales_max VALUES LESS THAN (MAXVALUE)
);
