ALTER INDEX orders_customer_ix UNUSABLE;
