CREATE INDEX parent_name_ix ON parent (name);
