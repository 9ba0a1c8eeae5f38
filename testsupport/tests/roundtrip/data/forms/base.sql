CREATE TABLE tallies (
  id INTEGER NOT NULL,
  total NUMBER(*,0),
  places NUMBER(*),
  label VARCHAR2(20) DEFAULT 'none',
  weight NUMBER(6) DEFAULT 7,
  CONSTRAINT tallies_pk PRIMARY KEY (id)
);
CREATE TABLE notes (
  note_id INTEGER NOT NULL,
  tally_id INTEGER,
  body VARCHAR2(40),
  CONSTRAINT notes_pk PRIMARY KEY (note_id),
  CONSTRAINT notes_tally_fk FOREIGN KEY (tally_id) REFERENCES tallies (id)
);
CREATE OR REPLACE TRIGGER tallies_bi BEFORE INSERT ON tallies FOR EACH ROW
BEGIN
  IF :NEW.total IS NULL THEN
    :NEW.total := 0;
  END IF;
END;
/
GRANT SELECT ON tallies TO rt_reader WITH GRANT OPTION;
CREATE VIEW tally_notes AS SELECT note_id, body FROM notes;
GRANT SELECT, INSERT ON notes TO rt_reader;
GRANT SELECT ON tally_notes TO rt_reporting;
