ALTER TABLE parent ADD CONSTRAINT parent_code_ck CHECK (code > 0);
