-- The result-set tests' database: user SCOTT (tiger); its character set comes from the fixture before this one.
--@ sqlite
INSERT INTO "USER$" VALUES (100, 'SCOTT', 1, oraemu_password_hash('tiger'));

--@ oracle SCOTT
CREATE TABLE t60 (id NUMBER(10) NOT NULL, name VARCHAR2(30), created DATE);
CREATE TABLE empty_table (id NUMBER(4));
CREATE TABLE texts (id NUMBER(4) NOT NULL, txt VARCHAR2(40), ch CHAR(5));
CREATE TABLE kinds (
    id NUMBER(4) NOT NULL, num NUMBER, dt DATE, ts TIMESTAMP(6), tstz TIMESTAMP(6) WITH TIME ZONE,
    tsltz TIMESTAMP WITH LOCAL TIME ZONE, iym INTERVAL YEAR(2) TO MONTH, ids INTERVAL DAY(2) TO SECOND(6),
    rw RAW(16)
);
CREATE TABLE longs (id NUMBER(4) NOT NULL, text LONG);
CREATE TABLE long_raws (id NUMBER(4) NOT NULL, data LONG RAW);
CREATE TABLE lobs (cl CLOB);
INSERT INTO texts VALUES (1, 'Yes', 'Yes');
INSERT INTO texts VALUES (2, 'maybe', 'off');
INSERT INTO texts VALUES (3, '12abc', NULL);
INSERT INTO texts VALUES (4, ' 42.5 ', '0');
INSERT INTO texts VALUES (5, '-1-02', 'TR');
INSERT INTO texts VALUES (6, '-3 04:05:06.5', '-3E2');
INSERT INTO kinds VALUES (
    1, 70000, DATE '2010-01-01', TIMESTAMP '2010-01-01 12:30:45.5', TIMESTAMP '2010-06-15 10:00:00 +02:00',
    TIMESTAMP '2010-06-15 08:00:00', INTERVAL '1-2' YEAR TO MONTH, INTERVAL '3 04:05:06.5' DAY TO SECOND, NULL
);
INSERT INTO kinds VALUES (
    2, -32768, DATE '2010-06-15', TIMESTAMP '1999-12-31 23:59:59', TIMESTAMP '2010-01-01 00:30:00 +05:30',
    TIMESTAMP '2010-12-31 23:30:00', INTERVAL '-1-2' YEAR TO MONTH, INTERVAL '-3 04:05:06.5' DAY TO SECOND, NULL
);
INSERT INTO kinds (id) VALUES (3);

--@ sqlite
INSERT INTO "SCOTT.T60" (ID, NAME, CREATED)
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
    SELECT i, 'row ' || i, '2010-01-01 00:00:00' FROM n;
UPDATE "SCOTT.KINDS" SET RW = x'0102FF' WHERE ID = 1;
-- 1: 100,000 single-byte characters, 'a' to 'y' repeated, so that every offset shows in the text.
INSERT INTO "SCOTT.LONGS" (ID, TEXT)
    WITH RECURSIVE n(i, s) AS (SELECT 1, 'abcdefghijklmnopqrstuvwxy' UNION ALL SELECT i + 1, s FROM n WHERE i < 4000)
    SELECT 1, group_concat(s, '') FROM n;
-- 2: 150 characters.
INSERT INTO "SCOTT.LONGS" VALUES (2, replace(hex(zeroblob(75)), '00', 'ab'));
-- 3: the three bytes of U+20AC at offsets 65532 to 65534, so that the first piece of 65534 bytes cuts it.
INSERT INTO "SCOTT.LONGS" VALUES (3, replace(hex(zeroblob(32766)), '0', 'a') || '€' || replace(hex(zeroblob(500)), '0', 'b'));
-- 4: NULL.
INSERT INTO "SCOTT.LONGS" VALUES (4, NULL);
-- 5: 70,000 characters of two bytes each in UTF-8.
INSERT INTO "SCOTT.LONGS" (ID, TEXT)
    WITH RECURSIVE n(i, s) AS (SELECT 1, 'éééééééééé' UNION ALL SELECT i + 1, s FROM n WHERE i < 7000)
    SELECT 5, group_concat(s, '') FROM n;
INSERT INTO "SCOTT.LONG_RAWS" (ID, DATA)
    WITH RECURSIVE n(i, s) AS (SELECT 1, 'abcdefghijklmnopqrstuvwxy' UNION ALL SELECT i + 1, s FROM n WHERE i < 4000)
    SELECT 1, CAST(group_concat(s, '') AS BLOB) FROM n;
INSERT INTO "SCOTT.LONG_RAWS" VALUES (2, CAST(replace(hex(zeroblob(75)), '00', 'ab') AS BLOB));
