ALTER TABLE regions MODIFY (name VARCHAR2(10));
ALTER TABLE notes ADD (region_id NUMBER(4));
ALTER TABLE notes ADD CONSTRAINT notes_region_fk FOREIGN KEY (region_id) REFERENCES regions (region_id);
