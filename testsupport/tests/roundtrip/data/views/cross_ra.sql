CREATE VIEW m_middle AS SELECT a, b FROM rb.z_inner;
GRANT SELECT ON m_middle TO rb;
