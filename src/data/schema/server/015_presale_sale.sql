-- Pre-sales: new rows are open, numbers come from the generator (which
-- starts past the last number the counter row issued), and a pre-sale
-- loaded into a sale is marked with that terminal and sale until the sale
-- is recorded (closed) or cancelled (free again).
ALTER TABLE PREVENDA ALTER SITUACAO SET DEFAULT 'ABERTA';
ALTER TABLE PREVENDA ADD NRMAQ_VENDA INTEGER;
ALTER TABLE PREVENDA ADD NRVENDA_ANDAMENTO INTEGER;
CREATE INDEX IDX_PREVENDA_ANDAMENTO ON PREVENDA (NRMAQ_VENDA, NRVENDA_ANDAMENTO);

SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE issued INTEGER;
    DECLARE drawn BIGINT;
BEGIN
    SELECT COALESCE(MAX(NRPREVENDA), 0) FROM NRPREVENDA INTO :issued;
    drawn = GEN_ID(NRPREVENDA, 0);
    IF (drawn < issued) THEN
        drawn = GEN_ID(NRPREVENDA, issued - drawn);
END^
SET TERM ; ^
