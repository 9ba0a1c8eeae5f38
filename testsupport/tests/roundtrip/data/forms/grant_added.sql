GRANT UPDATE ON tallies TO rt_reporting;
