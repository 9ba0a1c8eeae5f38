CREATE TABLE region (
  region_id NUMBER(6),
  CONSTRAINT region_pk PRIMARY KEY (region_id)
);
INSERT INTO region VALUES (1);
INSERT INTO region VALUES (2);
INSERT INTO region VALUES (3);
COMMIT;
ALTER TABLE parent ADD CONSTRAINT parent_region_fk FOREIGN KEY (parent_id) REFERENCES region (region_id);
