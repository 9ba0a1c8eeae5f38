CREATE INDEX parent_other_ix ON parent (name);
ALTER TABLE parent ADD CONSTRAINT parent_other_ck CHECK (parent_id > 0);
GRANT UPDATE (name) ON parent TO rt_reader;
