CREATE INDEX parent_code_ix ON parent (code, name);
