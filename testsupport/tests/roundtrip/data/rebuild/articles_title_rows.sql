INSERT INTO articles (article_id, title) VALUES (1, 'Draft');
INSERT INTO articles (article_id, title) VALUES (2, 'Outline');
COMMIT;
