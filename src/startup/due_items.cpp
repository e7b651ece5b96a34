/*
 * Counts, on the server connection, the open payables and receivables due on or before a date, and
 * the products that match the shared low-stock predicate. Each count is a single scalar query.
 */
#include "startup/due_items.h"

#include "data/connection.h"
#include "shop/reminders.h"

namespace startup {

namespace {

const QString Open = QStringLiteral("ABERTA");

} // namespace

qint64 countDuePayables(data::Connection& server, const QDate& today)
{
    // The comparison is <=, so an entry due today is counted along with overdue ones.
    return server.queryValue(QStringLiteral("select count(*) from CAP where SITCAP = ? and DTVENC <= ?"), {Open, today})
        .toLongLong();
}

qint64 countDueReceivables(data::Connection& server, const QDate& today)
{
    return server.queryValue(QStringLiteral("select count(*) from CAR where SITCAR = ? and DTVENC <= ?"), {Open, today})
        .toLongLong();
}

qint64 countLowStockProducts(data::Connection& server)
{
    // The condition is SQL text from shop::reminders inserted with arg, so this count follows
    // whatever that predicate defines.
    return server
        .queryValue(QStringLiteral("select count(*) from PRODUTO where %1").arg(shop::reminders::lowStockPredicate()))
        .toLongLong();
}

} // namespace startup
