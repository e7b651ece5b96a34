-- The terminal (machine number) that recorded each sale row. Sale numbers
-- are the machine, register and counter digits run together, so two
-- terminals can draw the same number; a row of another terminal is not this
-- terminal's sale recorded already.
ALTER TABLE VENDAS ADD NRMAQ INTEGER;
