CREATE TABLE documents (
  doc_id NUMBER(6) NOT NULL,
  title VARCHAR2(40) NOT NULL,
  body CLOB,
  CONSTRAINT documents_pk PRIMARY KEY (doc_id)
)
LOB (body) STORE AS documents_body_lob (ENABLE STORAGE IN ROW CHUNK 8192 CACHE READS LOGGING);
