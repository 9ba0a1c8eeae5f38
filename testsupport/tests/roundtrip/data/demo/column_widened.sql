ALTER TABLE employees MODIFY (first_name VARCHAR2(30));
ALTER VIEW emp_details_view COMPILE;
