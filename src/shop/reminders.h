#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace data {
class Connection;
}

// The reminders shown at start and from the toolbar: open payables and
// receivables due today or earlier, and the monitored products at or below
// their minimum stock. Each list is a query of its own with bound values.
namespace shop::reminders {

struct Query {
    QString sql;
    QVariantList params;
};

// The predicate of the monitored products at or below their minimum stock,
// written exactly as the expression index IDX_PRODUTO_ESTQ_BAIXO so that the
// engine serves it from that index.
QString lowStockPredicate();

// The plan that reads a table's open accounts due up to a day through the
// index on state and due date (IDX_CAP_SITCAP_DTVENC, IDX_CAR_SITCAR_DTVENC):
// left to itself the engine takes the due date's own index and walks every
// past account. sorted: for a query that is ordered as well.
QString dueAccountsPlan(const QString& table, bool sorted = false);

Query duePayables(const QDate& today);
Query dueReceivables(const QDate& today);
Query lowStockProducts();

// The outstanding balance (SLDDEV) of the listed accounts.
core::Money duePayablesTotal(data::Connection& server, const QDate& today);
core::Money dueReceivablesTotal(data::Connection& server, const QDate& today);

// Whether a product is listed when its stock runs low ("Sim" / "Não").
void setStockMonitored(data::Connection& server, qint64 productCode, bool monitored);

} // namespace shop::reminders

namespace platform {
class Rights;
class SettingsStore;
} // namespace platform

namespace shop::reminders {

// Whether the reminders screen opens at start: the user may open it (without
// being told otherwise), the user's setting asks for it, and something is due.
bool showAtStart(platform::Rights& rights, const platform::SettingsStore& settings, qint64 itemsDue);

} // namespace shop::reminders
