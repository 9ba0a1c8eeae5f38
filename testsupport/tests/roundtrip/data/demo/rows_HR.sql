INSERT INTO departments (department_id, department_name, location) VALUES (10, 'Administration', 'Basel');
INSERT INTO departments (department_id, department_name, location) VALUES (20, 'Sales', 'Zurich');
INSERT INTO employees (employee_id, first_name, last_name, email, hire_date, job_id, salary, commission_pct, manager_id, department_id) VALUES (100, 'Anna', 'Keller', 'AKELLER', TO_DATE('2008-01-15', 'YYYY-MM-DD'), 'AD_PRES', 9000, NULL, NULL, 10);
INSERT INTO employees (employee_id, first_name, last_name, email, hire_date, job_id, salary, commission_pct, manager_id, department_id) VALUES (101, 'Beat', 'Meier', 'BMEIER', TO_DATE('2009-03-01', 'YYYY-MM-DD'), 'SA_REP', 5200.5, 0.15, 100, 20);
INSERT INTO employees (employee_id, first_name, last_name, email, hire_date, job_id, salary, commission_pct, manager_id, department_id) VALUES (102, NULL, 'Odermatt', 'CODERMATT', TO_DATE('2010-07-12', 'YYYY-MM-DD'), 'SA_REP', 4800, 0.1, 101, 20);
UPDATE departments SET manager_id = 100 WHERE department_id = 10;
UPDATE departments SET manager_id = 101 WHERE department_id = 20;
INSERT INTO job_history (employee_id, start_date, job_id, end_date, department_id) VALUES (101, TO_DATE('2008-01-01', 'YYYY-MM-DD'), 'SA_MAN', TO_DATE('2009-02-28', 'YYYY-MM-DD'), 20);
