-- What a sale's receipt showed beyond its items when it was printed (the
-- moment the sale started, the customer line, whether the discount was one
-- on the whole sale, the payment and instalment lines), repeated on each of
-- its rows as the payments are, so its second copy shows the same receipt.
ALTER TABLE VENDAS ADD CUPOM_INICIO VARCHAR(19);
ALTER TABLE VENDAS ADD CUPOM_CLIENTE VARCHAR(90);
ALTER TABLE VENDAS ADD CUPOM_DESCVENDA CHAR(1);
ALTER TABLE VENDAS ADD CUPOM_PGTO VARCHAR(4000);
