-- Products searched by their creation date (a range of days) are found
-- without reading the whole table.
CREATE INDEX IDX_PRODUTO_DTCAD ON PRODUTO (DTCAD);
