#pragma once

#include <QDate>

namespace data {
class Connection;
}

namespace startup {

// What the reminders check finds at start-up: open payables and receivables
// due today or earlier, and the products at or below their minimum stock
// that are to be reported.
struct DueItems {
    qint64 payables = 0;
    qint64 receivables = 0;
    qint64 lowStockProducts = 0;
};

// Each count is its own query with bound values; nothing is left narrowed.
qint64 countDuePayables(data::Connection& server, const QDate& today);
qint64 countDueReceivables(data::Connection& server, const QDate& today);
qint64 countLowStockProducts(data::Connection& server);

} // namespace startup
