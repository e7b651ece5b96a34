-- The id under which the server holds an item's stock reserved (its entry in
-- the server's RESERVAS_ESTQ); empty for stock reserved in this database.
ALTER TABLE VENDASTMP ADD ID_RESERVA INTEGER;
