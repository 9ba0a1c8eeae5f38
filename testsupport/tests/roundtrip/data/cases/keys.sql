CREATE TABLE departments (
  department_id NUMBER(4) NOT NULL,
  name VARCHAR2(30) NOT NULL,
  location VARCHAR2(40) DEFAULT 'HQ',
  CONSTRAINT departments_pk PRIMARY KEY (department_id),
  CONSTRAINT departments_name_uk UNIQUE (name)
);
CREATE TABLE employees (
  employee_id NUMBER(6) CONSTRAINT employees_id_nn NOT NULL,
  department_id NUMBER(4),
  manager_id NUMBER(6),
  salary NUMBER(8,2),
  hired DATE DEFAULT SYSDATE NOT NULL,
  CONSTRAINT employees_pk PRIMARY KEY (employee_id),
  CONSTRAINT employees_dept_fk FOREIGN KEY (department_id) REFERENCES departments (department_id),
  CONSTRAINT employees_salary_ck CHECK (salary > 0)
);
ALTER TABLE employees ADD CONSTRAINT employees_manager_fk FOREIGN KEY (manager_id)
  REFERENCES employees (employee_id) ON DELETE SET NULL;
CREATE INDEX employees_dept_ix ON employees (department_id);
CREATE UNIQUE INDEX employees_hired_ux ON employees (hired, employee_id);
COMMENT ON TABLE employees IS 'People & their pay';
COMMENT ON COLUMN employees.salary IS 'Monthly';
