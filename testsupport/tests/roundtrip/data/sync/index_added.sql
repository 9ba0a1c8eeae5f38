CREATE INDEX customers_name_ix ON customers (name, city);
