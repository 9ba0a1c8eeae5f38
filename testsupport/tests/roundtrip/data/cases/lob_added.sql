CREATE TABLE documents (
  document_id NUMBER(10) NOT NULL,
  title VARCHAR2(40),
  CONSTRAINT documents_pk PRIMARY KEY (document_id)
);
ALTER TABLE documents ADD (body CLOB, scan BLOB);
