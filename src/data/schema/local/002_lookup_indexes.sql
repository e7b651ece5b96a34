-- Customer cards are looked up by barcode prefix as the operator types.
CREATE INDEX IDX_CLIENTE_CODBARRAS ON CLIENTE (CODBARRAS);
