#pragma once

#include "data/search_query.h"

#include <QDate>
#include <QString>

#include <optional>

namespace platform {
class OperationError;
}

namespace returns {

// What the cancellation screen's "Localizar por:" offers, by position.
enum class CancellationSearchField { SaleNumber = 0, Shift = 1, SaleDate = 2 };

struct CancellationSearch {
    std::optional<CancellationSearchField> field;
    QString value;
    std::optional<QDate> from;
    std::optional<QDate> to;
};

// The first thing wrong with a search, as the screen refuses it (today: the
// last day a period may end). Nothing when it can run.
std::optional<platform::OperationError> checkCancellationSearch(const CancellationSearch& search, const QDate& today);

// The statements over VENDAS (and CAR) the cancellation screen shows, values
// bound. A search must have passed the check.
data::SearchStatement cancellationSearchStatement(const CancellationSearch& search);
data::SearchStatement allSalesStatement();
// No row: the screen before its first search.
data::SearchStatement noSalesStatement();
// The rows of one sale on the day it was made.
data::SearchStatement oneSaleStatement(qint32 number, const QDate& date);
data::SearchStatement saleReceivablesStatement(qint32 number);
data::SearchStatement noReceivablesStatement();

} // namespace returns
