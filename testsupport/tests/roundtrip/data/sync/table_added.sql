CREATE TABLE invoices (
  invoice_id NUMBER(8) NOT NULL,
  customer_id NUMBER(6) NOT NULL,
  CONSTRAINT invoices_pk PRIMARY KEY (invoice_id),
  CONSTRAINT invoices_customer_fk FOREIGN KEY (customer_id) REFERENCES customers (customer_id)
);
