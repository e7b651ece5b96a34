/*
 * Builds the SQL text and bound values behind the reminder lists and totals, and decides whether
 * the reminders screen opens at start. Every due-account query binds the state ABERTA and the day,
 * and appends a plan clause naming the state and due-date index. The low-stock list reuses the
 * predicate text unchanged.
 */
#include "shop/reminders.h"

#include "data/connection.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/settings_store.h"

namespace shop::reminders {

namespace {

const QString Open = QStringLiteral("ABERTA");

core::Money money(const QVariant& value) { return data::moneyOf(value); }

} // namespace

QString lowStockPredicate()
{
    return QStringLiteral("iif(MOSTRA_ESTQ_BAIXO = 'Sim' and QTDESTATU <= QTDESTMIN, 1, null) = 1");
}

QString dueAccountsPlan(const QString& table, bool sorted)
{
    // Any table other than CAP gets the CAR index, so callers pass one of those two names.
    const QString index = table == QLatin1String("CAP") ? QStringLiteral("IDX_CAP_SITCAP_DTVENC")
                                                        : QStringLiteral("IDX_CAR_SITCAR_DTVENC");
    // For CAP sorted this yields "plan sort (CAP index (IDX_CAP_SITCAP_DTVENC))". The totals pass
    // sorted false because a sum has no order by.
    return QStringLiteral("plan %1(%2 index (%3))").arg(sorted ? QStringLiteral("sort ") : QString(), table, index);
}

Query duePayables(const QDate& today)
{
    return {QStringLiteral("select * from CAP where SITCAP = ? and DTVENC <= ? %1 order by CODCAP")
                .arg(dueAccountsPlan(QStringLiteral("CAP"), true)),
            {Open, today}};
}

Query dueReceivables(const QDate& today)
{
    return {QStringLiteral("select * from CAR where SITCAR = ? and DTVENC <= ? %1 order by CODCAR")
                .arg(dueAccountsPlan(QStringLiteral("CAR"), true)),
            {Open, today}};
}

Query lowStockProducts()
{
    return {QStringLiteral("select * from PRODUTO where %1 order by QTDESTATU").arg(lowStockPredicate()), {}};
}

core::Money duePayablesTotal(data::Connection& server, const QDate& today)
{
    return money(server.queryValue(QStringLiteral("select sum(SLDDEV) from CAP where SITCAP = ? and DTVENC <= ? %1")
                                       .arg(dueAccountsPlan(QStringLiteral("CAP"))),
                                   {Open, today}));
}

core::Money dueReceivablesTotal(data::Connection& server, const QDate& today)
{
    return money(server.queryValue(QStringLiteral("select sum(SLDDEV) from CAR where SITCAR = ? and DTVENC <= ? %1")
                                       .arg(dueAccountsPlan(QStringLiteral("CAR"))),
                                   {Open, today}));
}

void setStockMonitored(data::Connection& server, qint64 productCode, bool monitored)
{
    // Writes the literal flag the low-stock predicate compares, "Sim" or "Não", straight on the
    // connection.
    server.execute(QStringLiteral("update PRODUTO set MOSTRA_ESTQ_BAIXO = ? where CODPROD = ?"),
                   {monitored ? QStringLiteral("Sim") : QStringLiteral("Não"), productCode});
}

} // namespace shop::reminders

namespace shop::reminders {

bool showAtStart(platform::Rights& rights, const platform::SettingsStore& settings, qint64 itemsDue)
{
    // The right is checked before the setting is read. After that, only a setting of exactly 1
    // together with a positive count opens the screen, so zero items due keeps it closed.
    if (!rights.allowed(platform::RightKind::Access, QStringLiteral("FLembrete")))
        return false;
    return settings.value(platform::settings::ShowReminders).toInt() == 1 && itemsDue > 0;
}

} // namespace shop::reminders
