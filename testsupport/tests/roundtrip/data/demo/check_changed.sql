ALTER TABLE employees DROP CONSTRAINT emp_salary_min;
ALTER TABLE employees ADD CONSTRAINT emp_salary_min CHECK (salary >= 1000);
