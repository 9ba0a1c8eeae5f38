-- A database whose clients may use none of the driver's UTF-8 character sets.
--@ sqlite
UPDATE oraemu_config SET value = 'WE8ISO8859P1' WHERE name = 'client_charsets';
INSERT INTO "PRODUCT_COMPONENT_VERSION" VALUES ('Oracle Database 11g Enterprise Edition ', '11.2.0.1.0', 'Prod');
INSERT INTO "USER$" VALUES (100, 'SCOTT', 1, oraemu_password_hash('tiger'));
