-- as SALES
ALTER TABLE customers MODIFY (name VARCHAR2(50));
ALTER TABLE orders ADD (billing_customer_id NUMBER(8));
ALTER TABLE orders ADD CONSTRAINT orders_billing_fk FOREIGN KEY (billing_customer_id) REFERENCES customers (customer_id);
