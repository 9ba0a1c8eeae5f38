-- as SALES
DROP TABLE product_prices;
CREATE TABLE product_prices (
  product_id NUMBER(8) NOT NULL,
  valid_from DATE NOT NULL,
  list_price NUMBER(10,2) NOT NULL
);
ALTER TABLE product_prices ADD CONSTRAINT product_prices_pk PRIMARY KEY (product_id, valid_from);
ALTER TABLE product_prices ADD CONSTRAINT product_prices_product_fk FOREIGN KEY (product_id) REFERENCES products (product_id);
