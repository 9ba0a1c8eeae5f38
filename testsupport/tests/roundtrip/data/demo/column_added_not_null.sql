ALTER TABLE departments ADD (cost_centre VARCHAR2(8) NOT NULL);
