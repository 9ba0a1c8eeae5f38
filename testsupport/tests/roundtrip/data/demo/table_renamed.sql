-- as SALES
ALTER TABLE customers RENAME TO clients;
