GRANT UPDATE (name) ON parent TO rt_reader;
