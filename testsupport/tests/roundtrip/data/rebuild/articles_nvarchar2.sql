CREATE TABLE articles (
  article_id NUMBER(6) NOT NULL,
  title VARCHAR2(80) NOT NULL,
  body NVARCHAR2(2000),
  CONSTRAINT articles_pk PRIMARY KEY (article_id)
);
