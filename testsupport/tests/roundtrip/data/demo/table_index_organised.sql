-- as SALES
DROP TABLE order_lines;
CREATE TABLE order_lines (
  order_id NUMBER(10) NOT NULL,
  line_no NUMBER(4) NOT NULL,
  product_id NUMBER(8) NOT NULL,
  quantity NUMBER(6) DEFAULT 1 NOT NULL,
  unit_price NUMBER(10,2) NOT NULL,
  CONSTRAINT order_lines_pk PRIMARY KEY (order_id, line_no)
) ORGANIZATION INDEX;
ALTER TABLE order_lines ADD CONSTRAINT order_lines_quantity_ck CHECK (quantity > 0);
ALTER TABLE order_lines ADD CONSTRAINT order_lines_order_fk FOREIGN KEY (order_id) REFERENCES orders (order_id) ON DELETE CASCADE;
ALTER TABLE order_lines ADD CONSTRAINT order_lines_product_fk FOREIGN KEY (product_id) REFERENCES products (product_id);
