UPDATE parent SET name = 'second' WHERE parent_id = 2;
COMMIT;
ALTER TABLE parent MODIFY (name CONSTRAINT parent_name_nn NOT NULL);
