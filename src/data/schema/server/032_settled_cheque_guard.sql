-- A settled cheque is referred to by the cash or bank entry that settled it
-- (its CODLANCCAIXA trail): it is not deleted.
SET TERM ^ ;
CREATE TRIGGER CHQCLI_BD FOR CHQCLI
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
    IF (COALESCE(OLD.SITUACAO_CHEQUE, '') <> '') THEN
        EXCEPTION REGISTRO_RELACIONADO 'O registro selecionado está relacionado a outros registros do banco de dados. (CHQCLI.CODLANCCAIXA)';
END^
SET TERM ; ^
