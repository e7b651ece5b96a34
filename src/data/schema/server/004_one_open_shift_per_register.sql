-- A cash register has at most one open shift, even when two terminals that
-- share it confirm the opening at the same moment.
ALTER TABLE AFCAIXA_TMP ADD CONSTRAINT UNQ1_AFCAIXA_TMP UNIQUE (NM_CAIXA);
