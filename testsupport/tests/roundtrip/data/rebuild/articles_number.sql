CREATE TABLE articles (
  article_id NUMBER(6) NOT NULL,
  title VARCHAR2(80) NOT NULL,
  body NUMBER(10),
  CONSTRAINT articles_pk PRIMARY KEY (article_id)
);
