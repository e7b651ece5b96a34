#pragma once

#include "core/money.h"
#include "data/search_query.h"

namespace data {
class Connection;
}

namespace finance {

// The statements the payable settlement screen lists payables by, values bound.
data::SearchStatement onePayable(qint64 code);
// Every instalment of the account a payable belongs to: its document, for
// the same supplier.
data::SearchStatement instalmentsOfPayable(const QString& document, const QVariant& supplier);

// "Somar Tudo": the sums of the rows a statement lists.
struct PayableTotals {
    core::Money charged; // VLCOBRADO
    core::Money paid;    // VLPG
    core::Money due;     // SLDDEV
};
PayableTotals payableTotals(data::Connection& server, const data::SearchStatement& rows);

} // namespace finance
