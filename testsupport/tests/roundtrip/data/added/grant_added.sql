GRANT SELECT ON parent TO rt_reader;
