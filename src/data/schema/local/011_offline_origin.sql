-- The identity under which this database's offline work reaches the server
-- (one row, written at the first hand-back, so copies of a template database
-- never share it).
CREATE TABLE ORIGEM_SINC (
    ID VARCHAR(36) NOT NULL,
    CONSTRAINT PK_ORIGEM_SINC PRIMARY KEY (ID)
);
CREATE SEQUENCE ORIGEM_SINC;

-- Where each sold item's stock was reserved, carried over from its
-- VENDASTMP row when the sale is finished offline: 'S' on the server (under
-- the entry ID_RESERVA of terminal NRMAQ in the server's RESERVAS_ESTQ),
-- 'L' in this database. The hand-back takes from the server only what the
-- server does not hold for the item already.
ALTER TABLE VENDAS ADD RESERVA_ESTQ CHAR(1);
ALTER TABLE VENDAS ADD ID_RESERVA INTEGER;
ALTER TABLE VENDAS ADD NRMAQ INTEGER;

-- What a sale finished offline changed in its customer's row (CREDUS and
-- VL_PG_EM_COMPRAS, as amounts added), written with the sale, so the
-- hand-back adds the same amounts on the server instead of overwriting values
-- other terminals changed meanwhile.
CREATE TABLE VENDAS_CLIENTE (
    NRCAD            INTEGER NOT NULL,
    NRVENDA          INTEGER NOT NULL,
    CODCLI           INTEGER NOT NULL,
    CREDUS           NUMERIC(18,2) NOT NULL,
    VL_PG_EM_COMPRAS NUMERIC(18,2) NOT NULL,
    CONSTRAINT PK_VENDAS_CLIENTE PRIMARY KEY (NRCAD)
);
CREATE SEQUENCE VENDAS_CLIENTE;
CREATE INDEX IDX_VENDAS_CLIENTE_NRVENDA ON VENDAS_CLIENTE (NRVENDA);
