DROP INDEX customers_city_ix;
