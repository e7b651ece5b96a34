-- Goods received from a supplier's electronic invoice.
-- PRODFORN: the supplier's own code of an item, remembered from earlier
-- invoices, with the shop's units per unit of the supplier (a box of 12
-- holds 12). Both references go with the product or supplier deleted.
CREATE TABLE PRODFORN (
    CODFORN   INTEGER NOT NULL,
    CODPRODFORN VARCHAR(60) NOT NULL,
    CODPROD   INTEGER NOT NULL,
    FATOR     NUMERIC(18,4) NOT NULL,
    DTCAD     TIMESTAMP NOT NULL,
    USUARIO   VARCHAR(15) NOT NULL,
    CONSTRAINT PK_PRODFORN PRIMARY KEY (CODFORN, CODPRODFORN),
    CONSTRAINT FK_PRODFORN_FORNECEDOR FOREIGN KEY (CODFORN) REFERENCES FORNECEDOR (CODFORN) ON DELETE CASCADE,
    CONSTRAINT FK_PRODFORN_PRODUTO FOREIGN KEY (CODPROD) REFERENCES PRODUTO (CODPROD) ON DELETE CASCADE,
    CONSTRAINT CHK_PRODFORN_FATOR CHECK (FATOR > 0)
);
CREATE SEQUENCE PRODFORN;

-- NFE_IMPORTADA: the access key of every invoice received, so that the same
-- invoice is never received twice; with the order it became.
CREATE TABLE NFE_IMPORTADA (
    CHNFE     CHAR(44) NOT NULL,
    NRNF      VARCHAR(9),
    CODFORN   INTEGER NOT NULL,
    COD_PED   INTEGER NOT NULL,
    DTCAD     TIMESTAMP NOT NULL,
    USUARIO   VARCHAR(15) NOT NULL,
    CONSTRAINT PK_NFE_IMPORTADA PRIMARY KEY (CHNFE)
);
CREATE INDEX IDX_NFE_IMPORTADA_COD_PED ON NFE_IMPORTADA (COD_PED);
CREATE SEQUENCE NFE_IMPORTADA;

-- The import screen's rule for the "Usuário" group (refused, as the receipt
-- of orders is until granted), so that the access-rules screen can grant it.
INSERT INTO CAU (NRCAD, NMGRUPO, MODULO, DESCRMODULO, ACESSO, INSERCAO, ALTERACAO, EXCLUSAO)
    SELECT NEXT VALUE FOR CAU, 'Usuário', 'FImportaNFe', 'Importar NF-e de Compra', 0, 0, 0, 0
    FROM RDB$DATABASE
    WHERE NOT EXISTS (SELECT 1 FROM CAU WHERE NMGRUPO = 'Usuário' AND MODULO = 'FImportaNFe');
