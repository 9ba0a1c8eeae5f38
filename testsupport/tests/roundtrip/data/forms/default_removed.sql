ALTER TABLE tallies DROP COLUMN weight;
ALTER TABLE tallies ADD (weight NUMBER(6));
