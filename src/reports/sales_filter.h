#pragma once

#include "data/search_query.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace reports {

// Which sold items a sales report covers: those of a shift or of a period,
// optionally of one product group only. Cancelled items are never covered.
struct SalesFilter {
    enum class Kind { Shift = 0, Period = 1, GroupAndShift = 2, GroupAndPeriod = 3 };

    Kind kind = Kind::Shift;
    QString shift; // as typed
    std::optional<QDate> from;
    std::optional<QDate> to;
    QString group; // NMGRUPO

    bool byShift() const { return kind == Kind::Shift || kind == Kind::GroupAndShift; }
    bool byGroup() const { return kind == Kind::GroupAndShift || kind == Kind::GroupAndPeriod; }

    // Throws platform::OperationError with the first thing missing or wrong:
    // the group, then the shift or the dates.
    void check() const;

    // "where" condition over VENDAS (columns qualified by `alias`, may be
    // empty) and its bound values; the last day of a period counts whole.
    QString condition(const QString& alias = {}) const;
    QVariantList params() const;
    // The covered VENDAS rows in the profit report's order (product, then
    // record), with their count.
    data::SearchStatement rowsStatement() const;

    // The report's filter lines: "TURNO: 7", "PERÍODO: 01/05/2024 a 31/05/2024",
    // "GRUPO: BEBIDAS TURNO: 7", or "GRUPO: BEBIDAS" then the period.
    QStringList description() const;
};

} // namespace reports
