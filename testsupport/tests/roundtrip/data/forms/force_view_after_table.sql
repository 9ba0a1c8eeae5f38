CREATE TABLE later_notes (
  note_id INTEGER NOT NULL,
  body VARCHAR2(40)
);
CREATE OR REPLACE FORCE VIEW tally_notes AS SELECT note_id, body FROM later_notes;
