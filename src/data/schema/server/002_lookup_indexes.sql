-- Customer cards are looked up by barcode prefix as the operator types;
-- stock movements are listed by date.
CREATE INDEX IDX_CLIENTE_CODBARRAS ON CLIENTE (CODBARRAS);
CREATE INDEX IDX_AJESTQ_DATA ON AJESTQ (DATA);
