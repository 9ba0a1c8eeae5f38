INSERT INTO documents VALUES (1, 'Terms', 'Both parties agree.');
INSERT INTO documents VALUES (2, 'Blank', NULL);
COMMIT;
