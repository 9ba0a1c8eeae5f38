REVOKE SELECT ON tallies FROM rt_reader;
GRANT SELECT ON tallies TO rt_reader;
