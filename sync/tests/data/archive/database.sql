-- The live working database of the archive tests: SCOTT (tiger) reads its own tables, HR's LOC through a
-- grant and not HR's SECRET; ALL_SEQUENCES answers every user as on a server.
--@ sqlite
INSERT INTO "PRODUCT_COMPONENT_VERSION" VALUES
    ('Oracle Database 10g Enterprise Edition ', '10.2.0.4.0', 'Prod'),
    ('PL/SQL ', '10.2.0.4.0', 'Production');
INSERT INTO "V$VERSION" VALUES
    ('Oracle Database 10g Enterprise Edition Release 10.2.0.4.0 - Prod'),
    ('PL/SQL Release 10.2.0.4.0 - Production');
INSERT INTO "USER$" VALUES
    (10, 'CONNECT', 0, NULL),
    (100, 'SCOTT', 1, oraemu_password_hash('tiger')),
    (101, 'HR', 1, oraemu_password_hash('hr'));
INSERT INTO oraemu_sys_privs VALUES ('CONNECT', 'CREATE SESSION');
INSERT INTO oraemu_role_grants VALUES ('SCOTT', 'CONNECT', 1), ('HR', 'CONNECT', 1);
CREATE TABLE "ALL_SEQUENCES" (
    "SEQUENCE_OWNER" VARCHAR2(30) NOT NULL, "SEQUENCE_NAME" VARCHAR2(30) NOT NULL, "LAST_NUMBER" NUMBER NOT NULL);
INSERT INTO "ALL_SEQUENCES" VALUES ('SCOTT', 'EMP_SEQ', 2001), ('SCOTT', 'DEPT_SEQ', 41);
INSERT INTO oraemu_synonyms VALUES ('PUBLIC', 'ALL_SEQUENCES', 'SYS', 'ALL_SEQUENCES');
INSERT INTO oraemu_tab_privs VALUES ('PUBLIC', 'SYS', 'ALL_SEQUENCES', 'SELECT'), ('SCOTT', 'HR', 'LOC', 'SELECT');

--@ oracle SCOTT
CREATE TABLE dept (deptno NUMBER(10) NOT NULL, dname VARCHAR2(20));
CREATE TABLE emp (empno NUMBER(10) NOT NULL, ename VARCHAR2(40), deptno NUMBER(10), sal NUMBER(10));
CREATE TABLE emp_hist (empno NUMBER(10) NOT NULL, changed DATE);
INSERT INTO dept VALUES (10, 'SALES');
INSERT INTO emp VALUES (1, 'SMITH', 10, 800);
INSERT INTO emp VALUES (2, 'ALLEN', 10, 1600);
INSERT INTO emp_hist VALUES (1, DATE '2009-12-07');

--@ oracle HR
CREATE TABLE loc (loc_id NUMBER(10) NOT NULL, city VARCHAR2(30));
CREATE TABLE secret (id NUMBER(10) NOT NULL);
INSERT INTO loc VALUES (1, 'ROME');
INSERT INTO secret VALUES (1);
