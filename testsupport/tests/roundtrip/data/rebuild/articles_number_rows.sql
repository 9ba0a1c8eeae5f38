INSERT INTO articles VALUES (1, 'Counted', 42);
INSERT INTO articles VALUES (2, 'Blank', NULL);
COMMIT;
