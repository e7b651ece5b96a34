#include "startup/due_items.h"

#include "data/connection.h"

namespace startup {

namespace {

const QString Open = QStringLiteral("ABERTA");

} // namespace

qint64 countDuePayables(data::Connection& server, const QDate& today)
{
    return server.queryValue(QStringLiteral("select count(*) from CAP where DTVENC <= ? and SITCAP = ?"), {today, Open})
        .toLongLong();
}

qint64 countDueReceivables(data::Connection& server, const QDate& today)
{
    return server.queryValue(QStringLiteral("select count(*) from CAR where DTVENC <= ? and SITCAR = ?"), {today, Open})
        .toLongLong();
}

qint64 countLowStockProducts(data::Connection& server)
{
    return server
        .queryValue(QStringLiteral("select count(*) from PRODUTO where QTDESTATU <= QTDESTMIN and MOSTRA_ESTQ_BAIXO = ?"),
                    {QStringLiteral("Sim")})
        .toLongLong();
}

} // namespace startup
