CREATE VIEW b_outer AS SELECT a FROM ra.m_middle;
