-- Each item of the sale in progress records where its stock was reserved
-- ('S': the server's product table, 'L': this terminal's), so removal,
-- cancellation and the hand-back return or keep it in that place, and the
-- shift the sale was started in, so a resumed sale keeps it.
ALTER TABLE VENDASTMP ADD RESERVA_ESTQ CHAR(1);
ALTER TABLE VENDASTMP ADD NRAFCAIXA INTEGER;
