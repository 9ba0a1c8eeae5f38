CREATE TABLE keyed_two (
  key_id NUMBER(6)
) CLUSTER keyed (key_id);
INSERT INTO keyed_two VALUES (1);
COMMIT;
