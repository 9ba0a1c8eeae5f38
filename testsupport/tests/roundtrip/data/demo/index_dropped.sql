DROP INDEX emp_department_ix;
