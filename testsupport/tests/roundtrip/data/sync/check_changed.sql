ALTER TABLE customers DROP CONSTRAINT customers_credit_ck;
ALTER TABLE customers ADD CONSTRAINT customers_credit_ck CHECK (credit >= 0 AND credit < 100000);
