/*
 * Sets the queries of the server module's CAP, CAR and PRODUTO datasets. They select open entries
 * due on or before the date, ordered by code, and products marked "Sim" at or below minimum stock,
 * lowest stock first.
 */
#include "startup/due_items_queries.h"

#include "data/data_module.h"
#include "data/dataset.h"

namespace startup {

namespace {

const QString Open = QStringLiteral("ABERTA");

} // namespace

void selectDuePayables(data::DataModule& server, const QDate& today)
{
    server.dts(QStringLiteral("CAP"))
        .setQuery(QStringLiteral("select * from CAP where DTVENC <= ? and SITCAP = ? order by CODCAP"), {today, Open});
}

void selectDueReceivables(data::DataModule& server, const QDate& today)
{
    server.dts(QStringLiteral("CAR"))
        .setQuery(QStringLiteral("select * from CAR where DTVENC <= ? and SITCAR = ? order by CODCAR"), {today, Open});
}

void selectLowStockProducts(data::DataModule& server)
{
    // This condition is written out inline with MOSTRA_ESTQ_BAIXO bound to "Sim". It does not go
    // through shop::reminders::lowStockPredicate, which countLowStockProducts uses.
    server.dts(QStringLiteral("PRODUTO"))
        .setQuery(QStringLiteral("select * from PRODUTO where QTDESTATU <= QTDESTMIN and MOSTRA_ESTQ_BAIXO = ? "
                                 "order by QTDESTATU"),
                  {QStringLiteral("Sim")});
}

// Each call sets the query of a different named dataset, so the three are independent of each
// other.
void selectDueItems(data::DataModule& server, const QDate& today)
{
    selectDuePayables(server, today);
    selectDueReceivables(server, today);
    selectLowStockProducts(server);
}

} // namespace startup
