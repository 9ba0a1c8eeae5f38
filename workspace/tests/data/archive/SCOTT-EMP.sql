CREATE TABLE emp
  (
    empno     NUMBER (10)                         NULL,
    ename     NUMBER (10)                         CONSTRAINT emp_ename_nn NOT NULL ENABLE,
    deptno    NUMBER (10)                         NULL,
    sal       NUMBER (10)                         NULL
  )
  LOGGING;

GRANT SELECT ON emp TO hr;

ALTER TABLE emp
  ADD CONSTRAINT emp_sal_ck
  CHECK (SAL > 0) ENABLE;

CREATE INDEX emp_dept_ix ON emp
  (
    deptno
  )
  LOGGING;

CREATE UNIQUE INDEX emp_pk ON emp
  (
    empno
  )
  LOGGING;

ALTER TABLE emp
  ADD CONSTRAINT emp_pk
  PRIMARY KEY ( empno )
  DISABLE;

ALTER TABLE emp
  MODIFY PRIMARY KEY
  USING INDEX emp_pk
  ENABLE;

ALTER TABLE emp
  ADD CONSTRAINT emp_dept_fk
  FOREIGN KEY
   ( deptno )
  REFERENCES dept
  ENABLE;

CREATE BITMAP INDEX emp_dname_bji ON emp
  (
    j1.deptno
  )
   FROM emp f,
        dept j1
  WHERE f.deptno = j1.deptno
  LOGGING;

