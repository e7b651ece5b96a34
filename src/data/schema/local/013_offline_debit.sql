-- The shop's bank accounts, copied from the server by the mirror, so a
-- debit card can be taken while the server is unreachable.
CREATE TABLE CB (
    ID_CONTA  INTEGER NOT NULL,
    NM_BANCO  VARCHAR(25) NOT NULL,
    NR_CONTA  VARCHAR(25) NOT NULL,
    AGENCIA   VARCHAR(25) NOT NULL,
    DESCRICAO VARCHAR(30),
    SALDO     NUMERIC(18,2) NOT NULL,
    CONSTRAINT PK_CB PRIMARY KEY (ID_CONTA),
    CONSTRAINT UNQ1_CB UNIQUE (NR_CONTA)
);
CREATE SEQUENCE CB;

-- The bank entry of a debit card taken while the server was unreachable,
-- written with its sale and handed back to the server with it.
CREATE TABLE LANCCB (
    ID_LANC    INTEGER NOT NULL,
    TP_LANC    VARCHAR(10) NOT NULL,
    VL_LANC    NUMERIC(18,2) NOT NULL,
    DESCR_LANC VARCHAR(255) NOT NULL,
    TP_DOC     VARCHAR(25),
    NR_DOC     VARCHAR(50),
    OBS        VARCHAR(255),
    DTCAD      DATE NOT NULL,
    HRCAD      TIME NOT NULL,
    USUARIO    VARCHAR(15) NOT NULL,
    NRAFCAIXA  INTEGER NOT NULL,
    ID_CONTA   INTEGER NOT NULL,
    NM_BANCO   VARCHAR(25) NOT NULL,
    NR_CONTA   VARCHAR(25) NOT NULL,
    AGENCIA    VARCHAR(25) NOT NULL,
    CONSTRAINT PK_LANCCB PRIMARY KEY (ID_LANC)
);
CREATE SEQUENCE LANCCB;
