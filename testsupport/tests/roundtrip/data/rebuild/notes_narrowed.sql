CREATE TABLE notes (
  note_id NUMBER(6) NOT NULL,
  body VARCHAR2(50),
  CONSTRAINT notes_pk PRIMARY KEY (note_id)
);
