CREATE TABLE articles (
  article_id NUMBER(6) NOT NULL,
  title VARCHAR2(80) NOT NULL,
  body VARCHAR2(4000),
  CONSTRAINT articles_pk PRIMARY KEY (article_id)
);
