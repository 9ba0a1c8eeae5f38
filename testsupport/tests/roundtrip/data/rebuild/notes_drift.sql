ALTER TABLE notes ADD (added_since VARCHAR2(10));
UPDATE notes SET added_since = 'kept';
COMMIT;
