INSERT INTO articles VALUES (1, 'Terms', 'Both parties agree to the terms set out below.');
INSERT INTO articles VALUES (2, 'Blank', NULL);
INSERT INTO articles VALUES (3, 'Quoted', 'O''Neil said: "keep it".');
COMMIT;
