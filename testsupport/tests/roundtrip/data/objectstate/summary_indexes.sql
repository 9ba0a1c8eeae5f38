CREATE BITMAP INDEX order_summary_id_bx ON order_summary (order_id);
CREATE BITMAP INDEX order_summary_total_bx ON order_summary (total);
CREATE BITMAP INDEX order_summary_doubled_bx ON order_summary (doubled);
CREATE BITMAP INDEX order_summary_tripled_bx ON order_summary (tripled);
