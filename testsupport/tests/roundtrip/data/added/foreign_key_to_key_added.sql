CREATE TABLE named_child (
  child_name VARCHAR2(100),
  CONSTRAINT named_child_fk FOREIGN KEY (child_name) REFERENCES parent (name)
);
INSERT INTO named_child VALUES ('first');
COMMIT;
