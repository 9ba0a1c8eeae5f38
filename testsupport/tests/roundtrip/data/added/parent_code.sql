ALTER TABLE parent ADD (code NUMBER(6));
UPDATE parent SET code = parent_id * 10;
COMMIT;
