ALTER TABLE parent ADD CONSTRAINT parent_name_ck CHECK (name <> 'none');
