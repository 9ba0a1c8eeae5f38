ALTER TABLE employees MODIFY (first_name VARCHAR2(30));
