-- Every row a terminal hands back from its local database (work done while
-- the server was unreachable) is recorded here under its origin: the local
-- database's identity, the local table and the row's local key. The row, its
-- entry and everything the row changes on the server commit together, so a
-- hand-back interrupted anywhere and run again finds the rows already moved
-- and never books them twice. CODSERV is the key the server gave the row, so
-- later references (a receivable's cash entry) point at the server's copy.
CREATE TABLE SINC_ORIGEM (
    ORIGEM   VARCHAR(36) NOT NULL,
    TABELA   VARCHAR(31) NOT NULL,
    CODLOCAL INTEGER NOT NULL,
    CODSERV  INTEGER,
    NRMAQ    INTEGER,
    DTCAD    TIMESTAMP NOT NULL,
    CONSTRAINT PK_SINC_ORIGEM PRIMARY KEY (ORIGEM, TABELA, CODLOCAL)
);
CREATE SEQUENCE SINC_ORIGEM;
