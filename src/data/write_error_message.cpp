/*
 * Chooses the program's own caption and text for a write the server refused, or returns nothing so
 * that the database's message is shown. Deletes are matched by the error's kind against a fixed
 * set of upper-case table names. Posts are matched by the unique constraint the error names,
 * looked up in a fixed message table, and only when the error's table is the one being written.
 * Both lookup tables are function-local statics, built once on first use.
 */
#include "write_error_message.h"

#include "db_error.h"

#include <QHash>
#include <QSet>

namespace data {

namespace {

// Names are upper case because they are compared with the caller's table name after toUpper, so
// the caller's spelling of case does not matter.
const QSet<QString>& tablesWithDeleteMessage()
{
    static const QSet<QString> tables{
        QStringLiteral("AFCAIXA"),   QStringLiteral("AFCAIXA_TMP"), QStringLiteral("AFCAIXA_ULT"),
        QStringLiteral("CADCAIXAS"), QStringLiteral("CAIXA"),       QStringLiteral("CAP"),
        QStringLiteral("CAR"),       QStringLiteral("CB"),          QStringLiteral("CHQCLI"),
        QStringLiteral("CLIENTE"),   QStringLiteral("FABRICANTE"),  QStringLiteral("FORNECEDOR"),
        QStringLiteral("GRUPO"),     QStringLiteral("LANCCB"),      QStringLiteral("LISTAPEDCOMPRAS"),
        QStringLiteral("MUNICIPIO"), QStringLiteral("OPCARTAO"),    QStringLiteral("PEDCOMPRAS"),
        QStringLiteral("PRODUTO"),   QStringLiteral("UNIDMED"),     QStringLiteral("USUARIOS"),
        QStringLiteral("VENDAS"),
    };
    return tables;
}

const QHash<QString, QString>& uniqueMessages()
{
    // Keys are matched exactly against the constraint name DbError reports, with no case folding
    // on this side.
    static const QHash<QString, QString> messages{
        {QStringLiteral("UNQ1_CADCAIXAS"), QStringLiteral("Caixa já cadastrado!!!")},
        {QStringLiteral("UNQ1_CB"), QStringLiteral("Nº de conta já cadastrado!!!")},
        {QStringLiteral("UNQ1_CHQCLI"), QStringLiteral("Nº de cheque já cadastrado!!!")},
        // A name may repeat only with different CPFs, or with a CPF on one side:
        // two customers of one name both without CPF are refused as well.
        {QStringLiteral("UNQ1_CLIENTE"),
         QStringLiteral("Cliente já cadastrado!!!\rJá existe um cliente com este nome e este CPF, ou, sem CPF "
                        "informado, outro cliente com este nome também sem CPF.")},
        {QStringLiteral("UNQ2_CLIENTE"), QStringLiteral("CPF já cadastrado!!!")},
        {QStringLiteral("UNQ1_FABRICANTE"), QStringLiteral("Fabricante/Marca já cadastrado!!!")},
        {QStringLiteral("UNQ1_FORNECEDOR"), QStringLiteral("Fornecedor já cadastrado!!!")},
        {QStringLiteral("UNQ2_FORNECEDOR"), QStringLiteral("CNPJ já cadastrado!!!")},
        {QStringLiteral("UNQ1_GRUPO"), QStringLiteral("Grupo já cadastrado!!!")},
        {QStringLiteral("UNQ1_NRMAQ"), QStringLiteral("Máquina já cadastrada!!!")},
        {QStringLiteral("UNQ1_OPCARTAO"), QStringLiteral("Cartão já cadastrado!!!")},
        {QStringLiteral("UNQ1_PRODUTO"),
         QStringLiteral("Já existe um produto cadastrado com o mesmo nome.\r\n=====================================\r\n"
                        "Se o produto que você está tentando cadastrar possuir especificações diferentes das "
                        "especificações do produto cadastrado, informe na descrição do novo produto alguma referência "
                        "que possa diferenciá-lo!")},
        {QStringLiteral("UNQ2_PRODUTO"), QStringLiteral("Código de Barras já cadastrado!!!")},
        {QStringLiteral("UNQ1_UNIDMED"), QStringLiteral("Sigla já cadastrada!!!")},
    };
    return messages;
}

} // namespace

std::optional<WriteErrorMessage> writeErrorMessage(const DbError& error, WriteOperation operation, Role role,
                                                   const QString& table)
{
    // Writes to the local database always keep the database's text, whatever the error.
    if (role != Role::Server)
        return std::nullopt;
    const QString name = table.toUpper();

    // A delete returns from this branch in every case, so a unique violation raised by a delete
    // never gets a constraint message.
    if (operation == WriteOperation::Delete) {
        // Both kinds mean other rows point at the one being deleted, so they get the same message.
        const bool referenced =
            error.kind() == DbError::Kind::RowReferenced || error.kind() == DbError::Kind::ForeignKeyViolation;
        if (referenced && tablesWithDeleteMessage().contains(name))
            return WriteErrorMessage{
                QStringLiteral("Erro: Operação não realizada!"),
                QStringLiteral("A EXCLUSÃO NÃO FOI REALIZADA PELO SEGUINTE MOTIVO:\rO registro selecionado está "
                               "relacionado a outros registros do banco de dados.")};
        return std::nullopt;
    }

    // The error's table is compared as reported with the upper-cased name. A listed constraint
    // raised on some other table therefore keeps the database's text.
    if (error.kind() == DbError::Kind::UniqueViolation && error.tableName() == name) {
        // Example: posting to cliente with UNQ2_CLIENTE violated gives the caption "Erro" and the
        // CPF message. A constraint missing from the table gives nothing.
        const auto it = uniqueMessages().constFind(error.constraintName());
        if (it != uniqueMessages().constEnd())
            return WriteErrorMessage{QStringLiteral("Erro"), *it};
    }
    return std::nullopt;
}

} // namespace data
