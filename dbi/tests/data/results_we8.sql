-- A single-byte database character set: LONG offsets count characters.
--@ sqlite
UPDATE oraemu_config SET value = 'WE8ISO8859P1' WHERE name = 'charset';
UPDATE oraemu_config SET value = 'UTF8,AL32UTF8' WHERE name = 'client_charsets';
