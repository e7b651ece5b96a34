#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace data {
class Connection;
}

namespace finance {

// The settlement receipt on the receipt printer: 42-column lines for the
// receivables just paid, as they stand now (what each was charged, what is
// paid, what is still owed, the entries that paid it), under their
// customer, with the sums. Throws data::DbError.
QStringList settlementReceipt(data::Connection& server, const QList<qint64>& receivables, const QDateTime& printedAt);

} // namespace finance
