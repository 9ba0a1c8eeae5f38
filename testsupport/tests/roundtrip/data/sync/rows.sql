INSERT INTO regions VALUES (1, 'North');
INSERT INTO regions VALUES (2, 'South');
INSERT INTO customers VALUES (10, 1, 'Ada', 'Leeds', 120.5);
INSERT INTO customers VALUES (11, 2, 'Brendan O''Neil', 'Cork', NULL);
INSERT INTO customers VALUES (12, NULL, 'Chen', NULL, 0);
INSERT INTO notes VALUES (1, 'short');
INSERT INTO notes VALUES (2, NULL);
COMMIT;
