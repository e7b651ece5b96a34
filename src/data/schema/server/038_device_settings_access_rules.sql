-- The counter scale and customer display settings ask a right like every
-- other settings screen: their rules for the "Usuário" group (refused, as the
-- other settings screens are), so that the access-rules screen can grant them.
INSERT INTO CAU (NRCAD, NMGRUPO, MODULO, DESCRMODULO, ACESSO, INSERCAO, ALTERACAO, EXCLUSAO)
    SELECT NEXT VALUE FOR CAU, 'Usuário', 'FConfigBalSerial', 'Balança Serial', 0, 0, 0, 0
    FROM RDB$DATABASE
    WHERE NOT EXISTS (SELECT 1 FROM CAU WHERE NMGRUPO = 'Usuário' AND MODULO = 'FConfigBalSerial');
INSERT INTO CAU (NRCAD, NMGRUPO, MODULO, DESCRMODULO, ACESSO, INSERCAO, ALTERACAO, EXCLUSAO)
    SELECT NEXT VALUE FOR CAU, 'Usuário', 'FConfigVisor', 'Visor do Cliente', 0, 0, 0, 0
    FROM RDB$DATABASE
    WHERE NOT EXISTS (SELECT 1 FROM CAU WHERE NMGRUPO = 'Usuário' AND MODULO = 'FConfigVisor');
