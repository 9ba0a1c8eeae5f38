CREATE OR REPLACE VIEW customer_names AS SELECT customer_id, name, city FROM customers;
