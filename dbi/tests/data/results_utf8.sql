-- A UTF-8 database character set that the client's set covers: LONG offsets count bytes.
--@ sqlite
UPDATE oraemu_config SET value = 'UTF8' WHERE name = 'charset';
UPDATE oraemu_config SET value = 'UTF8,AL32UTF8' WHERE name = 'client_charsets';
