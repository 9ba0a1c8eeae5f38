CREATE CLUSTER keyed (key_id NUMBER(6));
CREATE INDEX keyed_ix ON CLUSTER keyed;
CREATE TABLE keyed_one (
  key_id NUMBER(6),
  note VARCHAR2(20)
) CLUSTER keyed (key_id);
INSERT INTO keyed_one VALUES (1, 'one');
COMMIT;
