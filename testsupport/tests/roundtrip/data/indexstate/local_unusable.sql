ALTER INDEX sales_region_bx UNUSABLE;
