CREATE INDEX scratch_note_ix ON scratch (note);
