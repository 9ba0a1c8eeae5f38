CREATE VIEW z_inner AS SELECT a, label b FROM t1;
CREATE VIEW m_middle AS SELECT a, b FROM z_inner;
CREATE VIEW a_outer AS SELECT a FROM m_middle;
