#pragma once

#include "data/search_query.h"

#include <QDate>

#include <optional>

namespace stock {

// The searches of the price history (HISTPROD), values bound: "Localizar
// por:" offers the adjustment's code, the product's code and barcode (each
// equal to the value), the product's name (beginning with it) and the date
// of the adjustment (a period).
class PriceHistorySearch {
public:
    enum Column { AdjustmentCode = 0, ProductCode, Barcode, ProductName, AdjustmentDate };

    explicit PriceHistorySearch(data::TableMetadata histprod);

    static QList<data::SearchColumn> columns();

    // The first thing wrong with a search; `today`: the last day a period
    // may end.
    std::optional<data::SearchProblem> check(const data::SearchCriteria& criteria, const QDate& today) const;
    // The rows a search finds (it must pass check()).
    data::SearchStatement build(const data::SearchCriteria& criteria) const;
    // Every row, by code.
    data::SearchStatement all() const;
    // Every adjustment of a product, by date; of a day.
    data::SearchStatement ofProduct(int product) const;
    data::SearchStatement ofDay(const QDate& day) const;
    // A product's adjustments by code, as the price adjustment lists them.
    data::SearchStatement listOfProduct(int product) const;
    // No row.
    data::SearchStatement none() const;

private:
    data::SearchStatement where(const QString& condition, const QVariantList& params, const QString& order) const;

    data::SearchQuery m_query;
};

} // namespace stock
