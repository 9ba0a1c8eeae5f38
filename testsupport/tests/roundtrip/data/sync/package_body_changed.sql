CREATE OR REPLACE PACKAGE BODY customer_api IS
  FUNCTION credit_of(p_id IN NUMBER) RETURN NUMBER IS
    v_credit NUMBER;
  BEGIN
    SELECT NVL(credit, 0) INTO v_credit FROM customers WHERE customer_id = p_id;
    RETURN v_credit;
  END credit_of;
END customer_api;
/
