GRANT UPDATE (code) ON parent TO rt_reader;
