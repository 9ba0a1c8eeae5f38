ALTER TABLE employees RENAME COLUMN first_name TO given_name;
