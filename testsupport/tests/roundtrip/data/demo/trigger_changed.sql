CREATE OR REPLACE TRIGGER emp_salary_check BEFORE UPDATE OF salary ON employees FOR EACH ROW
WHEN (new.salary > old.salary * 2)
BEGIN
  raise_application_error(-20001, 'A raise above the salary needs approval');
END;
/
