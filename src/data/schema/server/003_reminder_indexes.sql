-- The reminders at start read the open accounts due up to today and the
-- monitored products at or below their minimum stock: each is served by an
-- index, so start-up does not grow with the history or the catalogue. The
-- low-stock expression is written exactly as the reminders query it.
CREATE INDEX IDX_CAP_SITCAP_DTVENC ON CAP (SITCAP, DTVENC);
CREATE INDEX IDX_CAR_SITCAR_DTVENC ON CAR (SITCAR, DTVENC);
CREATE INDEX IDX_PRODUTO_ESTQ_BAIXO ON PRODUTO
    COMPUTED BY (iif(MOSTRA_ESTQ_BAIXO = 'Sim' and QTDESTATU <= QTDESTMIN, 1, null));
