ALTER TABLE notes ADD (written DATE);
