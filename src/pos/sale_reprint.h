#pragma once

#include "core/money.h"
#include "pos/sale_item.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariantList>

#include <optional>

namespace data {
class Connection;
}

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

// A finished sale as its second receipt shows it.
struct ReprintedSale {
    qint32 number = 0;
    QDate date;
    QTime time;
    QList<SaleItem> items;
    core::Money subtotal;
    core::Money discount;
    core::Money total;
    // What was paid in each kind (the sale's, repeated on each of its rows).
    core::Money cash;
    core::Money credit;
    core::Money creditCard;
    core::Money debitCard;
    core::Money pix;
    // "code-name" of the sale's first receivable; empty when it left none.
    QString customer;
};

// Reads sale `saleNumber` from VENDAS (its rows only, whatever rows a search
// listed) with its first receivable. Date, time and payments are those of
// row `chosenRow` (NRCAD) when it belongs to the sale, else of its first
// row. Nothing when the sale has no row.
std::optional<ReprintedSale> readReprintedSale(data::Connection& connection, qint32 saleNumber, qint64 chosenRow = 0);

} // namespace pos
