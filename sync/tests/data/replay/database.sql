-- The working database of the replay: SCOTT (tiger) owns a heap table with rows and without keys, indexes or
-- named constraints, and a view over it.
--@ sqlite
INSERT INTO "PRODUCT_COMPONENT_VERSION" VALUES
    ('Oracle9i Enterprise Edition ', '9.2.0.8.0', 'Production'),
    ('PL/SQL ', '9.2.0.8.0', 'Production');
INSERT INTO "V$VERSION" VALUES
    ('Oracle9i Enterprise Edition Release 9.2.0.8.0 - Production'),
    ('PL/SQL Release 9.2.0.8.0 - Production');
INSERT INTO "USER$" VALUES
    (10, 'CONNECT', 0, NULL),
    (100, 'SCOTT', 1, oraemu_password_hash('tiger'));
INSERT INTO oraemu_sys_privs VALUES ('CONNECT', 'CREATE SESSION');
INSERT INTO oraemu_role_grants VALUES ('SCOTT', 'CONNECT', 1);

--@ oracle SCOTT
CREATE TABLE items (id NUMBER(10), name VARCHAR2(40), price NUMBER(8, 2), code NUMBER(6));
INSERT INTO items VALUES (1, 'Bolt', 0.25, 1001);
INSERT INTO items VALUES (2, 'Hex nut', 12.5, 42);
INSERT INTO items VALUES (3, 'Washer', NULL, NULL);
CREATE VIEW item_names AS SELECT id, name FROM items;
