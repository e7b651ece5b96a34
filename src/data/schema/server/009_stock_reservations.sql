-- The stock each terminal holds reserved for the items of its sale in
-- progress, one row per item (the terminal's own id for it). The stock update
-- and this row change in one transaction, so a terminal that lost the answer
-- to a commit, or ended between its two databases' commits, can tell what the
-- server holds for it and settle it against its items.
CREATE TABLE RESERVAS_ESTQ (
    NRMAQ      INTEGER NOT NULL,
    NRVENDA    INTEGER NOT NULL,
    ID_RESERVA INTEGER NOT NULL,
    CODPROD    INTEGER NOT NULL,
    QTD        NUMERIC(18,3) NOT NULL,
    DTCAD      TIMESTAMP NOT NULL,
    CONSTRAINT PK_RESERVAS_ESTQ PRIMARY KEY (NRMAQ, NRVENDA, ID_RESERVA)
);
CREATE SEQUENCE RESERVAS_ESTQ;
