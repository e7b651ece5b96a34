-- The receipt printer settings ask a right like every other settings screen:
-- its rule for the "Usuário" group (refused, as the other settings screens
-- are), so that the access-rules screen can grant it.
INSERT INTO CAU (NRCAD, NMGRUPO, MODULO, DESCRMODULO, ACESSO, INSERCAO, ALTERACAO, EXCLUSAO)
    SELECT NEXT VALUE FOR CAU, 'Usuário', 'FConfigImpCupom', 'Impressora de Cupom', 0, 0, 0, 0
    FROM RDB$DATABASE
    WHERE NOT EXISTS (SELECT 1 FROM CAU WHERE NMGRUPO = 'Usuário' AND MODULO = 'FConfigImpCupom');
