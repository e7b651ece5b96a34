#include "shop/reminders.h"

#include "data/connection.h"
#include "data/values.h"
#include "platform/settings_store.h"
#include "users/access_rights.h"

namespace shop::reminders {

namespace {

const QString Open = QStringLiteral("ABERTA");

core::Money money(const QVariant& value)
{
    return data::moneyOf(value);
}

} // namespace

QString lowStockPredicate()
{
    return QStringLiteral("iif(MOSTRA_ESTQ_BAIXO = 'Sim' and QTDESTATU <= QTDESTMIN, 1, null) = 1");
}

Query duePayables(const QDate& today)
{
    return {QStringLiteral("select * from CAP where SITCAP = ? and DTVENC <= ? order by CODCAP"), {Open, today}};
}

Query dueReceivables(const QDate& today)
{
    return {QStringLiteral("select * from CAR where SITCAR = ? and DTVENC <= ? order by CODCAR"), {Open, today}};
}

Query lowStockProducts()
{
    return {QStringLiteral("select * from PRODUTO where %1 order by QTDESTATU").arg(lowStockPredicate()), {}};
}

core::Money duePayablesTotal(data::Connection& server, const QDate& today)
{
    return money(server.queryValue(
        QStringLiteral("select sum(SLDDEV) from CAP where SITCAP = ? and DTVENC <= ?"), {Open, today}));
}

core::Money dueReceivablesTotal(data::Connection& server, const QDate& today)
{
    return money(server.queryValue(
        QStringLiteral("select sum(SLDDEV) from CAR where SITCAR = ? and DTVENC <= ?"), {Open, today}));
}

void setStockMonitored(data::Connection& server, qint64 productCode, bool monitored)
{
    server.execute(QStringLiteral("update PRODUTO set MOSTRA_ESTQ_BAIXO = ? where CODPROD = ?"),
                   {monitored ? QStringLiteral("Sim") : QStringLiteral("Não"), productCode});
}

} // namespace shop::reminders

namespace shop::reminders {

bool showAtStart(users::Rights& rights, const platform::SettingsStore& settings, qint64 itemsDue)
{
    if (!rights.allowed(users::RightKind::Access, QStringLiteral("FLembrete")))
        return false;
    return settings.value(platform::settings::ShowReminders).toInt() == 1 && itemsDue > 0;
}

} // namespace shop::reminders
