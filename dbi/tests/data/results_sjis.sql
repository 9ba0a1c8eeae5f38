-- A multi-byte database character set other than UTF-8: LONG offsets cannot be computed.
--@ sqlite
UPDATE oraemu_config SET value = 'JA16SJIS' WHERE name = 'charset';
UPDATE oraemu_config SET value = 'UTF8,AL32UTF8' WHERE name = 'client_charsets';
