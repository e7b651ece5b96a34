#pragma once

#include "core/money.h"
#include "data/search_query.h"

namespace data {
class Connection;
}

namespace finance {

// The statements the settlement screen lists receivables by, values bound.
data::SearchStatement oneReceivable(qint64 code);
// Every instalment of the account a receivable belongs to: its document, for
// the same customer.
data::SearchStatement instalmentsOfAccount(const QString& document, const QVariant& customer);

// "Somar Tudo": the sums of the rows a statement lists, cancelled rows left out.
struct ReceivableTotals {
    core::Money charged; // VLCOBRADO
    core::Money paid;    // VLPG
    core::Money due;     // SLDDEV
};
ReceivableTotals receivableTotals(data::Connection& server, const data::SearchStatement& rows);

} // namespace finance
