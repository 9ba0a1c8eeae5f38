CREATE FORCE VIEW reading_values AS SELECT reading_id, value FROM rt_data.readings;
SET define ON
CONNECT RT_DATA/&&RT_DATA_PWD.&&AT_DSN.
SET define OFF
CREATE TABLE readings (
  reading_id INTEGER NOT NULL,
  value NUMBER(8,2),
  CONSTRAINT readings_pk PRIMARY KEY (reading_id)
);
GRANT SELECT ON readings TO rt WITH GRANT OPTION;
