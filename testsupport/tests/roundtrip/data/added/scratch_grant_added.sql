GRANT SELECT ON scratch TO rt_reader;
