CREATE TABLE emp
  (
    empno       NUMBER (10)                         NOT NULL ENABLE,
    ename       VARCHAR2 (40 BYTE)                  DEFAULT 'NEW' NULL,
    sal         NUMBER (8,2)                        NULL,
    deptno      NUMBER (10)                         NULL,
    hiredate    DATE                                NULL,
    photo       BLOB                                NULL,
    notes       CLOB                                NULL,
    addr        address_t                           NULL,
    manager     REF hr.person_t                     NULL,
    changed     TIMESTAMP (3) WITH TIME ZONE        NULL,
    period      INTERVAL DAY (2) TO SECOND (6)      NULL,
    shift       INTERVAL DAY (3) TO SECOND (2)      NULL,
    badge       RAW (16)                            NULL,
    code        NCHAR (10)                          NULL,
    rating      NUMBER (*,0)                        NULL,
    score       FLOAT                               NULL,
    row_ref     ROWID                               NULL
  )
  COMPRESS
  PARTITION BY RANGE ( hiredate )
    SUBPARTITION BY HASH ( empno )
      SUBPARTITION TEMPLATE
        ( SUBPARTITION  sp1,
          SUBPARTITION  sp2 )
    ( PARTITION p2023 VALUES LESS THAN ( TO_DATE('2024-01-01', 'YYYY-MM-DD') )
      NOLOGGING
      NOCOMPRESS,
      PARTITION pmax VALUES LESS THAN ( MAXVALUE )
      NOLOGGING )
  CACHE
  MONITORING
  PARALLEL ( DEGREE 4 INSTANCES DEFAULT )
  ROWDEPENDENCIES
  LOB ( notes ) STORE AS
  ( 
    ENABLE STORAGE IN ROW
    CHUNK 8192
    CACHE READS
    LOGGING
  )
  LOB ( photo ) STORE AS photo_seg
  ( 
    DISABLE STORAGE IN ROW
    CHUNK 8192
    PCTVERSION 10
    CACHE
  );

COMMENT ON TABLE emp IS
  'Employees & their <managers>';

COMMENT ON COLUMN emp.row_ref IS
  'where the row was';

GRANT SELECT ON emp TO app_role WITH GRANT OPTION;

GRANT UPDATE ( row_ref ) ON emp TO hr;

-- Connect as "HR"

GRANT INSERT ON app.emp TO app_role;

-- Connect as "APP"

ALTER TABLE emp
  ADD CONSTRAINT emp_sal_ck
  CHECK (SAL > 0 AND SAL < 1000000)
  DEFERRABLE INITIALLY DEFERRED DISABLE;

CREATE INDEX emp_local_ix ON emp
  (
    hiredate
  )
  LOCAL 
  LOGGING
  PARALLEL ( DEGREE 2 INSTANCES 2 );

CREATE UNIQUE INDEX emp_pk ON emp
  (
    empno
  )
  LOGGING
  COMPRESS 1;

CREATE INDEX emp_text_ix ON emp
  (
    notes
  )
  INDEXTYPE IS ctxsys.context
  PARAMETERS ( 'SYNC (ON COMMIT)' );

CREATE INDEX hr.emp_sal_ix ON emp
  (
    sal
  );

ALTER TABLE emp
  ADD CONSTRAINT emp_pk
  PRIMARY KEY ( empno )
  DISABLE;

ALTER TABLE emp
  MODIFY PRIMARY KEY
  USING INDEX emp_pk
  ENABLE;

ALTER TABLE emp
  ADD CONSTRAINT emp_ename_uk
  UNIQUE ( ename )
  DEFERRABLE INITIALLY IMMEDIATE
  DISABLE;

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

CREATE INDEX emp_ename_fx ON emp
  (
    UPPER("ENAME"),
    sal DESC
  )
  NOLOGGING
  REVERSE;

