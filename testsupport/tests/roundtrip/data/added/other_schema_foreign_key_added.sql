SET define ON
CONNECT RT2/&&RT2_PWD.&&AT_DSN.
SET define OFF
CREATE TABLE rt2_child (
  parent_id NUMBER(6)
);
INSERT INTO rt2_child VALUES (1);
COMMIT;
ALTER TABLE rt2_child ADD CONSTRAINT rt2_child_fk FOREIGN KEY (parent_id) REFERENCES rt.parent (parent_id);
