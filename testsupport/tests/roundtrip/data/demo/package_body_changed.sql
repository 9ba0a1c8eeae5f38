CREATE OR REPLACE PACKAGE BODY emp_admin AS
  PROCEDURE raise_salary(p_employee_id IN NUMBER, p_percent IN NUMBER) IS
  BEGIN
    UPDATE employees SET salary = round(salary * (1 + p_percent / 100), 2)
     WHERE employee_id = p_employee_id;
  END raise_salary;

  FUNCTION department_size(p_department_id IN NUMBER) RETURN NUMBER IS
    v_count NUMBER;
  BEGIN
    SELECT count(*) INTO v_count FROM employees WHERE department_id = p_department_id;
    RETURN v_count;
  END department_size;
END emp_admin;
/
