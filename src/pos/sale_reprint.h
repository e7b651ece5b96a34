#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

namespace pos {

// What the reprint of a finished sale's receipt searches VENDAS by.
enum class ReprintField { SaleNumber, Shift, SaleDate };

// A select over VENDAS (or CAR) with its values bound, and the count of
// its rows.
struct ReprintStatement {
    QString sql;
    QVariantList params;
    QString countSql;
};

// The finished, not cancelled, sale rows matching a search. Refuses a
// search without field, value or a valid date range with the messages the
// reprint screen shows.
ReprintStatement reprintSearch(std::optional<ReprintField> field, const QString& value, std::optional<QDate> from,
                               std::optional<QDate> to);
// Every row of one sale, in the order they were written.
ReprintStatement saleRows(qint32 saleNumber);
// The receivables a sale left that are not cancelled.
ReprintStatement saleReceivables(qint32 saleNumber);

} // namespace pos
