INSERT INTO tallies (id, total, places, label) VALUES (1, 10, 3, 'first');
INSERT INTO tallies (id, total, places, weight) VALUES (2, NULL, 12345678901234567890, 9);
INSERT INTO tallies (id) VALUES (3);
INSERT INTO notes (note_id, tally_id, body) VALUES (1, 1, 'a note');
INSERT INTO notes (note_id, tally_id, body) VALUES (2, 3, 'another');
COMMIT;
