INSERT INTO notes VALUES (1, 'short');
INSERT INTO notes VALUES (2, NULL);
INSERT INTO notes VALUES (3, 'O''Neil''s note');
COMMIT;
