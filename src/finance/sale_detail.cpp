/*
 * Reads the VENDAS items of the sale a document names. The document counts as a sale number only
 * when it parses as a 32-bit integer. Otherwise the search statement matches no row and the
 * summary stays at its defaults.
 */
#include "finance/sale_detail.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"

#include <limits>

namespace finance {

// The text is trimmed before parsing: "  42 " gives 42, while "42a" or 3000000000 give nothing.
std::optional<qint32> saleNumberOf(const QString& document)
{
    bool ok = false;
    const qlonglong n = document.trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(n);
}

data::SearchStatement saleItemsStatement(const QString& document)
{
    const std::optional<qint32> number = saleNumberOf(document);
    // A statement that lists nothing. Its count query reads RDB$DATABASE, Firebird's one-row
    // table, so it yields 0.
    if (!number)
        return {QStringLiteral("select * from VENDAS where 1 = 0"),
                QStringLiteral("select 0 from RDB$DATABASE"),
                {},
                QStringLiteral(" from VENDAS where 1 = 0")};
    const QString source = QStringLiteral(" from VENDAS where NRVENDA = ?");
    // Items are listed in NRCAD order, the same order readSaleSummary takes the head item from.
    return {QStringLiteral("select *") + source + QStringLiteral(" order by NRCAD"),
            QStringLiteral("select count(*)") + source,
            {*number},
            source};
}

SaleSummary readSaleSummary(data::Connection& server, const QString& document)
{
    SaleSummary summary;
    // An unparseable document returns the default summary without querying the server.
    const std::optional<qint32> number = saleNumberOf(document);
    if (!number)
        return summary;
    data::Statement totals(server.readTransaction(),
                           QStringLiteral("select count(*), sum(VLTOTALCOBRADO) from VENDAS where NRVENDA = ?"));
    totals.bindAll({*number});
    totals.execute();
    if (totals.next()) {
        summary.items = totals.value(0).toInt();
        summary.total = data::moneyOf(totals.value(1));
    }
    data::Statement head(server.readTransaction(),
                         QStringLiteral("select first 1 TPPGTO, USUARIO from VENDAS where NRVENDA = ? order by NRCAD"));
    head.bindAll({*number});
    head.execute();
    if (head.next()) {
        summary.payment = head.value(0).toString();
        summary.seller = head.value(1).toString();
    }
    return summary;
}

} // namespace finance
