/*
 * Settles internal consignments under the FBxConsigInterna access right. recordSold stores each
 * item's quantity sold, discount and net value, then refreshes the consignment's sold total.
 * settle marks the consignment 'Finalizada', returns unsold quantities to stock and adds the sales
 * figures to each product. When the summed sold value is positive, it also enters the takings in
 * CAIXA. Both run in a unit of work under retryOnLockConflict and act only while DTBAIXA is null;
 * on a database error, settle asks the server whether the consignment ended up settled.
 */
#include "purchasing/consignment_settlement.h"

#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "purchasing/consignment_movements.h"
#include "purchasing/consignment_refusals.h"

namespace purchasing {

namespace {

using core::Money;
using core::Quantity;
using platform::MessageIcon;
using platform::OperationError;

const QString Module = QStringLiteral("FBxConsigInterna");

QVariant money(Money m) { return QVariant::fromValue(m); }
QVariant quantity(Quantity q) { return QVariant::fromValue(q); }

OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// An item as the settlement reads it.
struct SettledItem {
    int product = 0;
    QString barcode;
    QString name;
    Quantity consigned;
    Quantity sold;
    Money soldValue;
    Money discount;
    Money surcharge;
    // REGNOESTQ 'Sim': the item's Saída is on the stock trail, so a returned quantity needs a
    // matching Entrada.
    bool leavingRecorded = false;
};

// The coalesces make an item with nothing recorded count as zero sold, zero value, zero discount
// and zero surcharge; rows come in item-key order.
QList<SettledItem> itemsOf(data::Connection& c, qint64 consignment)
{
    data::Statement st(
        c.readTransaction(),
        QStringLiteral("select CODPROD, CODBARRAS, NMPROD, QTD, coalesce(QTDVENDIDA, 0), "
                       "coalesce(VLQTDVENDIDA, 0), coalesce(VLTOTDESC, 0), coalesce(VLTOTACRES, 0), REGNOESTQ "
                       "from ITENSCONSIG where CODCONSIG = ? order by CODCAD"));
    st.bindAll({consignment});
    st.execute();
    QList<SettledItem> items;
    while (st.next())
        items.append({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(),
                      data::quantityOf(st.value(3)), data::quantityOf(st.value(4)), data::moneyOf(st.value(5)),
                      data::moneyOf(st.value(6)), data::moneyOf(st.value(7)),
                      st.value(8).toString() == QLatin1String("Sim")});
    return items;
}

bool isSettled(data::Connection& c, qint64 consignment)
{
    // Called only after a database error, to learn whether the settlement was committed.
    return c.queryValue(QStringLiteral("select 1 from CONSIG where CODCAD = ? and DTBAIXA is not null"), {consignment})
        .isValid();
}

} // namespace

// Gross and discount are each rounded to two decimals before subtracting, so value plus discount
// equals gross exactly; 3 sold at 10.00 with 15% gives gross 30.00, discount 4.50 and value 25.50.
SoldValue soldValue(Quantity sold, Money price, Money discountPercent)
{
    const Money gross = (price * sold).roundedTo2();
    const Money discount = (gross * discountPercent / 100).roundedTo2();
    return {discount, gross - discount};
}

ConsignmentSettlement::ConsignmentSettlement(data::Connection& server, const platform::Session& session,
                                             platform::Rights& rights, cash::CashRegisterStatus& status, Clock clock)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

void ConsignmentSettlement::recordSold(qint64 item, Quantity sold, Money discountPercent)
{
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    // Zero is accepted and clears a sale; the discount must lie between 0 and 100, both included.
    if (sold < Quantity())
        throw error(QStringLiteral("Quantidade vendida inválida!"));
    if (discountPercent < Money() || discountPercent > Money::fromInt(100))
        throw error(QStringLiteral("Percentual de desconto inválido!"));
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        data::Statement st(m_server.readTransaction(),
                           QStringLiteral("select CODCONSIG, QTD, VLVENDA from ITENSCONSIG where CODCAD = ?"));
        st.bindAll({item});
        st.execute();
        if (!st.next())
            throw error(QStringLiteral("Item não localizado!"));
        const qint64 consignment = st.value(0).toLongLong();
        // Compared with the consigned QTD read inside the same unit of work.
        if (sold > data::quantityOf(st.value(1)))
            throw error(QStringLiteral("Quantidade maior que consignada!"));
        // Holds the open consignment against a settlement meanwhile.
        if (m_server.execute(QStringLiteral("update CONSIG set VLTOTALVENDIDO = VLTOTALVENDIDO "
                                            "where CODCAD = ? and DTBAIXA is null"),
                             {consignment}) != 1)
            throw refusalFor(m_server, consignment);
        // Uses the item's own VLVENDA, copied when the item was added, not the product's current
        // price.
        const SoldValue v = soldValue(sold, data::moneyOf(st.value(2)), discountPercent);
        // The values replace earlier ones, so recording the same item again overwrites rather than
        // adds.
        m_server.execute(QStringLiteral("update ITENSCONSIG set QTDVENDIDA = ?, PCTDESC = ?, VLTOTDESC = ?, "
                                        "VLQTDVENDIDA = ? where CODCAD = ?"),
                         {quantity(sold), money(discountPercent), money(v.discount), money(v.value), item});
        // The total is re-summed over all items, so it is correct whatever order items were
        // recorded in.
        m_server.execute(QStringLiteral("update CONSIG set VLTOTALVENDIDO = (select coalesce(sum(VLQTDVENDIDA), 0) "
                                        "from ITENSCONSIG where CODCONSIG = ?) where CODCAD = ?"),
                         {consignment, consignment});
        work.commit();
    });
}

SettlementOutcome ConsignmentSettlement::settle(qint64 consignment)
{
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    const QDateTime now = m_clock();
    const QDate date = now.date();
    // Date and time are fixed once, without milliseconds, so every retry and every row written
    // share them.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    try {
        data::retryOnLockConflict([&] {
            data::UnitOfWork work(m_server);
            // The one conditional update refuses a missing, settled or unfinished consignment and
            // takes its row. refusalFor gives the unfinished-registration text only when the
            // consignment is still open.
            if (m_server.execute(
                    QStringLiteral("update CONSIG set STATUS = 'Finalizada', DTBAIXA = ?, HRBAIXA = ?, "
                                   "USUARIODABAIXA = ?, VLTOTALVENDIDO = (select coalesce(sum(VLQTDVENDIDA), 0) "
                                   "from ITENSCONSIG where CODCONSIG = ?) "
                                   "where CODCAD = ? and DTBAIXA is null and CADFINALIZD = 'Sim'"),
                    {date, time, m_session.login().left(15), consignment, consignment}) != 1)
                throw refusalFor(m_server, consignment,
                                 QStringLiteral("O cadastro da consignação não foi finalizado!\rFinalize o cadastro "
                                                "antes de finalizar a consignação."));
            Money total;
            for (const SettledItem& i : itemsOf(m_server, consignment)) {
                const QVariant unitProfit = m_server.queryValue(
                    QStringLiteral("select coalesce(VLPU, 0) from PRODUTO where CODPROD = ?"), {i.product});
                // A product that is no longer registered is skipped entirely: no stock, figures or
                // movement, and its sold value is left out of the cash total.
                if (!unitProfit.isValid())
                    continue; // the product is no longer registered
                // VLPU per unit sold plus surcharge minus discount; for example, VLPU 4.00 with 3
                // sold, no surcharge and a 4.50 discount gives 7.50.
                const Money profit = data::moneyOf(unitProfit) * i.sold + i.surcharge - i.discount;
                // Stock gets back the unsold part, consigned minus sold (5 consigned and 3 sold
                // returns 2), because addItem had taken the whole quantity.
                m_server.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU + ?, "
                                                "QTDVENDIDA = coalesce(QTDVENDIDA, 0) + ?, "
                                                "VLVZSVENDIDO = coalesce(VLVZSVENDIDO, 0) + ?, "
                                                "SOMADESCAPLIC = coalesce(SOMADESCAPLIC, 0) + ?, "
                                                "SOMAACRESAPLIC = coalesce(SOMAACRESAPLIC, 0) + ?, "
                                                "VLLUCROVENDIDO = coalesce(VLLUCROVENDIDO, 0) + ? where CODPROD = ?"),
                                 {quantity(i.consigned - i.sold), quantity(i.sold), money(i.soldValue),
                                  money(i.discount), money(i.surcharge), money(profit), i.product});
                // A "Devolução" Entrada is written only when the Saída is on the trail and
                // something came back.
                if (i.leavingRecorded && i.sold != i.consigned)
                    writeMovement(m_server,
                                  {consignment, i.product, i.barcode, i.name, QStringLiteral("Entrada"),
                                   i.consigned - i.sold, QStringLiteral("Devolução")},
                                  date, time);
                total += i.soldValue;
            }
            // The cash entry and the shift lookup happen only for a positive total; the shift from
            // ShiftGuard::hold goes into NRAFCAIXA.
            if (total > Money()) {
                const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
                m_server.execute(
                    QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, "
                                   "HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (?, 'Entrada', ?, "
                                   "'Recebimento de Consignação', 'Código da Consignação', ?, ?, ?, ?, ?, ?)"),
                    {m_server.nextKey(QStringLiteral("CAIXA")), money(total.roundedTo2()), QString::number(consignment),
                     date, time, m_session.login().left(15), shift, m_session.cashRegisterName().left(15)});
            }
            work.commit();
        });
        return SettlementOutcome::Settled;
    } catch (const data::DbError&) {
        // The answer to the commit may be what was lost: the server decides.
        bool settled = false;
        // If this lookup fails too, settled stays false and the original error is rethrown.
        try {
            settled = isSettled(m_server, consignment);
        } catch (const data::DbError&) {
        }
        if (!settled)
            throw;
        // The server shows the consignment settled even though this call ended with an error.
        return SettlementOutcome::FoundSettled;
    }
}

} // namespace purchasing
