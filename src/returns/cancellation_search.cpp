/*
 * Validates the cancellation screen's search and builds the bound statements it runs over VENDAS
 * and CAR. Each SearchStatement pairs a select with a count over the same where clause and
 * parameters; the order by goes only on the select. checkCancellationSearch must pass before
 * cancellationSearchStatement is called, because that function dereferences the field, the dates
 * and the parsed number without checking them.
 */
#include "returns/cancellation_search.h"

#include "platform/operation_error.h"

namespace returns {

namespace {

using platform::MessageIcon;
using platform::OperationError;

const QString Sales = QStringLiteral("select * from VENDAS");

OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }
OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Atenção"), text}; }

// Surrounding spaces are ignored; anything toLongLong rejects, such as "12a" or an empty text,
// gives nothing.
std::optional<qint64> number(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

data::SearchStatement statement(const QString& where, const QVariantList& params, const QString& order)
{
    return {Sales + where + order, QStringLiteral("select count(*) from VENDAS") + where, params};
}

} // namespace

std::optional<OperationError> checkCancellationSearch(const CancellationSearch& search, const QDate& today)
{
    if (!search.field)
        return warning(QStringLiteral("Informe o campo de pesquisa!"));
    // A date search ignores value. The checks run in order, so the first missing or wrong date is
    // the one reported.
    if (*search.field == CancellationSearchField::SaleDate) {
        if (!search.from)
            return warning(QStringLiteral("Informe a Data Inicial!"));
        if (!search.to)
            return warning(QStringLiteral("Informe a Data Final!"));
        if (*search.from > *search.to)
            return error(QStringLiteral("Data Inicial não pode ser maior que Data Final!"));
        // A period may end today but not later. Since from is already known to be no later than
        // to, from is bounded as well.
        if (*search.to > today)
            return error(QStringLiteral("Data Final não pode ser maior que a data atual!"));
        return std::nullopt;
    }
    if (search.value.trimmed().isEmpty())
        return warning(QStringLiteral("Informe o valor de pesquisa!"));
    // This message is titled "Erro", unlike the "Atenção" title of the others.
    if (!number(search.value))
        return OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                              QStringLiteral("O valor de pesquisa digitado é incompatível com o campo de pesquisa "
                                             "selecionado!"));
    return std::nullopt;
}

data::SearchStatement cancellationSearchStatement(const CancellationSearch& search)
{
    switch (*search.field) {
    case CancellationSearchField::SaleNumber:
        return statement(QStringLiteral(" where NRVENDA = ?"), {*number(search.value)},
                         QStringLiteral(" order by NRCAD"));
    case CancellationSearchField::Shift:
        return statement(QStringLiteral(" where NRAFCAIXA = ?"), {*number(search.value)},
                         QStringLiteral(" order by NRVENDA, NRCAD"));
    case CancellationSearchField::SaleDate:
        break;
    }
    // In a SaleDate search both ends of the period are inclusive.
    return statement(QStringLiteral(" where DTCAD >= ? and DTCAD <= ?"), {*search.from, *search.to},
                     QStringLiteral(" order by NRVENDA, NRCAD"));
}

data::SearchStatement allSalesStatement()
{
    return statement(QString(), {}, QStringLiteral(" order by NRVENDA, NRCAD"));
}

// The where clause still runs against VENDAS, so the grid gets the table's columns with no rows.
data::SearchStatement noSalesStatement() { return statement(QStringLiteral(" where NRCAD = -1"), {}, QString()); }

data::SearchStatement oneSaleStatement(qint32 number, const QDate& date)
{
    return statement(QStringLiteral(" where NRVENDA = ? and DTCAD = ?"), {number, date},
                     QStringLiteral(" order by NRCAD"));
}

data::SearchStatement saleReceivablesStatement(qint32 number)
{
    // The sale number is bound as text, and TPDOC is matched against the literal "Nº da Venda".
    return {QStringLiteral("select * from CAR where NRDOC = ? and TPDOC = ? order by NRPARC, CODCAR"),
            QStringLiteral("select count(*) from CAR where NRDOC = ? and TPDOC = ?"),
            {QString::number(number), QStringLiteral("Nº da Venda")}};
}

data::SearchStatement noReceivablesStatement()
{
    // The count comes from Firebird's one-row RDB$DATABASE table, so it returns 0 without reading
    // CAR.
    return {QStringLiteral("select * from CAR where CODCAR = -1"), QStringLiteral("select 0 from RDB$DATABASE"), {}};
}

} // namespace returns
