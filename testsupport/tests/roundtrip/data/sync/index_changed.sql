DROP INDEX customers_city_ix;
CREATE INDEX customers_city_ix ON customers (city, name);
