REVOKE INSERT ON notes FROM rt_reader;
