/*
 * Builds the select statements, with bound values and a matching count query, that the receipt
 * reprint screen runs over VENDAS and CAR. reprintSearch checks the search input in a fixed order
 * and throws an OperationError carrying the screen's message at the first gap. Otherwise it turns
 * the chosen field into a where clause, which sales() wraps into the row and count statements.
 * saleRows and saleReceivables then fetch the rows of the one sale chosen.
 */
#include "pos/sale_reprint.h"

#include "platform/operation_error.h"

namespace pos {

using platform::MessageIcon;
using platform::OperationError;

namespace {

// Appended to every search clause so cancelled sales are never offered; saleRows leaves it out and
// returns a sale's rows whether cancelled or not.
const QString NotCancelled = QStringLiteral(" and CANCELADO is null");

// Both statements share the same where text and bound values, so the count always matches the rows
// of the select; only the select is ordered.
ReprintStatement sales(const QString& where, const QVariantList& params)
{
    return {QStringLiteral("select * from VENDAS where ") + where + QStringLiteral(" order by NRCAD"), params,
            QStringLiteral("select count(*) from VENDAS where ") + where};
}

} // namespace

ReprintStatement reprintSearch(std::optional<ReprintField> field, const QString& value, std::optional<QDate> from,
                               std::optional<QDate> to)
{
    if (!field)
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Selecione um campo de pesquisa!"));
    if (*field == ReprintField::SaleDate) {
        if (!from)
            throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Data inicial não informada!"));
        if (!to)
            throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Data final não informada!"));
        if (*from > *to)
            throw OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                 QStringLiteral("A data inicial não pode ser superior à data final!"));
        // Both ends are inclusive: the same day as from and to finds that day's sales.
        return sales(QStringLiteral("DTCAD >= ? and DTCAD <= ?") + NotCancelled, {*from, *to});
    }
    const QString typed = value.trimmed();
    if (typed.isEmpty())
        throw OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                             QStringLiteral("Informe o valor de pesquisa!"));
    bool number = false;
    // toInt fails on anything but an optionally signed whole number in range, e.g. "12a" or
    // "99999999999", which reach the no-row clause below; "007" binds 7.
    const qint32 n = typed.toInt(&number);
    // Both columns hold whole numbers: any other text matches no row.
    if (!number)
        return sales(QStringLiteral("1 = 0"), {});
    // Any field other than SaleNumber here is Shift, since SaleDate returned above.
    const QString column = *field == ReprintField::SaleNumber ? QStringLiteral("NRVENDA") : QStringLiteral("NRAFCAIXA");
    return sales(column + QStringLiteral(" = ?") + NotCancelled, {n});
}

ReprintStatement saleRows(qint32 saleNumber) { return sales(QStringLiteral("NRVENDA = ?"), {saleNumber}); }

ReprintStatement saleReceivables(qint32 saleNumber)
{
    // NRDOC is bound as text, the sale number in decimal, e.g. 42 as "42".
    const QString where = QStringLiteral(" from CAR where NRDOC = ? and SITCAR <> 'CANCELADA'");
    return {QStringLiteral("select *") + where + QStringLiteral(" order by CODCAR"),
            {QString::number(saleNumber)},
            QStringLiteral("select count(*)") + where};
}

} // namespace pos
