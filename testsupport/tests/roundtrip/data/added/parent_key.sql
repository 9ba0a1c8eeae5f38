ALTER TABLE parent ADD CONSTRAINT parent_name_uk UNIQUE (name);
