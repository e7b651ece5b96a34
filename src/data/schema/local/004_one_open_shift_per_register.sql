-- The terminal's copy of the open shift: at most one per cash register.
ALTER TABLE AFCAIXA_TMP ADD CONSTRAINT UNQ1_AFCAIXA_TMP UNIQUE (NM_CAIXA);
