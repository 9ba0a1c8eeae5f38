ALTER TABLE employees DROP COLUMN commission_pct;
