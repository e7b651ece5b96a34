-- Set on a sale's items just before the sale is booked on the server and
-- removed with them afterwards: items still marked may belong to a sale the
-- server already holds, so they are not recorded again in this database
-- until the server says whether it has the sale.
ALTER TABLE VENDASTMP ADD GRAVANDO CHAR(1);
