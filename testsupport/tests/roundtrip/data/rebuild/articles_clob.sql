CREATE TABLE articles (
  article_id NUMBER(6) NOT NULL,
  title VARCHAR2(80) NOT NULL,
  body CLOB,
  CONSTRAINT articles_pk PRIMARY KEY (article_id)
);
