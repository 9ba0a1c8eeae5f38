DROP INDEX emp_department_ix;
CREATE INDEX emp_department_ix ON employees (department_id, manager_id);
