CREATE MATERIALIZED VIEW order_summary REFRESH COMPLETE ON DEMAND AS
  SELECT order_id, total, total * 2 AS doubled, total * 3 AS tripled FROM orders;
