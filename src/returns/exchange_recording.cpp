/*
 * Records a finished exchange on the server and serves the desk that runs it. ExchangeDesk
 * requires a connected server, draws the exchange number from NRTROCA along with a new sale
 * number, reads the earlier sale, and finds products, also through scale labels. record checks
 * rights, the exchange and the payment. It then lets book write everything in one unit of work,
 * retried on lock conflicts: the items given back (VENDAS.TROCADO, DEVOLUCOES, product
 * statistics), the taken products as new VENDAS and TROCA rows, and the cash entry or the
 * receivables. A recorded exchange is recognised by its DEVOLUCOES rows, which lets record be
 * repeated after a commit whose answer was lost.
 */
#include "returns/exchange_recording.h"

#include "cash/shift_guard.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "pos/sale_databases.h"
#include "pos/sale_number.h"
#include "stock/price_history.h"

namespace returns {

namespace {

using core::Money;
using core::Quantity;
using platform::MessageIcon;
using platform::OperationError;

// The module name under which the insert right is required, both for starting and for recording an
// exchange.
const QString Module = QStringLiteral("FTroca");
const QString SaleDocument = QStringLiteral("Nº da Venda");

// Every money value is rounded to two decimals as it goes into a statement.
QVariant money(Money m) { return QVariant::fromValue(m.roundedTo2()); }
QVariant quantity(Quantity q) { return QVariant::fromValue(q); }
// Blank or whitespace-only text is written as NULL; any other text is written trimmed.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }
OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// Every kind other than cash or credit falls through to the card text.
QString paymentText(ExchangePaymentKind kind)
{
    switch (kind) {
    case ExchangePaymentKind::Cash:
        return QStringLiteral("Dinheiro");
    case ExchangePaymentKind::Credit:
        return QStringLiteral("À Prazo");
    case ExchangePaymentKind::Card:
        break;
    }
    return QStringLiteral("Cartão");
}

// The product statistics a sale row adds (sign +1) or an item given back
// takes away (sign −1), and the stock the other way round.
void moveProduct(data::Connection& server, int product, int sign, Quantity q, Money charged, Money discount,
                 Money surcharge, std::optional<Money> unitProfit)
{
    // The lambda negates money for a return (sign −1), so the same additions undo what a sale
    // added.
    const auto s = [sign](Money m) { return money(sign > 0 ? m : -m); };
    // Stock moves opposite to the quantity sold. A sale binds +q, lowering QTDESTATU and raising
    // QTDVENDIDA. A return binds −q, so stock rises by q and the sold quantity falls by q.
    QString sql = QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - ?, QTDVENDIDA = QTDVENDIDA + ?, "
                                 "VLVZSVENDIDO = VLVZSVENDIDO + ?, SOMADESCAPLIC = SOMADESCAPLIC + ?, "
                                 "SOMAACRESAPLIC = SOMAACRESAPLIC + ?");
    const Quantity signedQ = sign > 0 ? q : Quantity() - q;
    QVariantList params{quantity(signedQ), quantity(signedQ), s(charged), s(discount), s(surcharge)};
    // Profit is touched only when a unit profit was booked for the product. It is unit profit × q
    // + surcharge − discount, e.g. 3,00 × 2 + 0 − 1,00 = 5,00, negated for a return.
    if (unitProfit) {
        sql += QStringLiteral(", VLLUCROVENDIDO = VLLUCROVENDIDO + ?");
        params << s(*unitProfit * q + surcharge - discount);
    }
    // A product deleted since is skipped.
    server.execute(sql + QStringLiteral(" where CODPROD = ?"), params << product);
}

bool recordedOn(data::Connection& server, qint32 exchange)
{
    // Every exchange gives something back.
    return server.queryValue(QStringLiteral("select first 1 1 from DEVOLUCOES where NRTROCA = ?"), {exchange})
        .isValid();
}

// What every writing step of one recording shares: the connection, the cash register status used
// to hold the shift, the session, and one timestamp, so every row gets the same date and time.
struct Booking {
    data::Connection& server;
    cash::CashRegisterStatus& status;
    const platform::Session& session;
    QDateTime now;
};

void giveBack(const Booking& b, const Exchange& x, const QDate& date, const QTime& time, const QString& user)
{
    data::Connection& c = b.server;
    QList<stock::SoldItem> sold;
    for (const ReturnedItem& r : x.returned())
        sold.append({r.item.product, r.item.history, r.item.price});
    // Unit profits are looked up for all returned items in one call, position by position, so
    // profits[n] belongs to returned item n.
    const QList<std::optional<Money>> profits = stock::bookedUnitProfits(c, sold);
    for (qsizetype n = 0; n < x.returned().size(); ++n) {
        // The conditional update records the quantity given back and checks it against QTD on the
        // server in the same statement. If another terminal has cancelled the row or given back
        // too much, no row matches, the count is not 1, and the warning abandons the whole unit of
        // work before anything is committed.
        const ReturnedItem& r = x.returned().at(n);
        // Within what is still sold, whatever other terminals returned.
        if (c.execute(QStringLiteral("update VENDAS set TROCADO = coalesce(TROCADO, 0) + ? where NRCAD = ? "
                                     "and NRVENDA = ? and CANCELADO is null and coalesce(TROCADO, 0) + ? <= QTD"),
                      {quantity(r.quantity), r.item.row, r.item.sale, quantity(r.quantity)}) != 1)
            throw warning(QStringLiteral("O item \"%1\" da venda nº %2 foi devolvido ou cancelado por outro terminal "
                                         "enquanto esta troca era feita.\r\nA troca não foi gravada: localize a venda "
                                         "novamente.")
                              .arg(r.item.name)
                              .arg(r.item.sale));
        // Statistics and stock are reversed by this exchange's returned quantity and its
        // recomputed amounts, not by the sold row's totals.
        moveProduct(c, r.item.product, -1, r.quantity, r.charged(), r.totalDiscount(), r.totalSurcharge(), profits[n]);
        // Texts are cut to the column widths. DTCAD and HRCAD carry the moment of this recording,
        // not the earlier sale's date.
        c.execute(
            QStringLiteral("insert into DEVOLUCOES (NRCAD, NRTROCA, NRVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, "
                           "CODGRUPO, NMGRUPO, CODFABR, NMFABR, QTD, VLPROD, VLSUBTOTAL, VL_UNIT_ACRES, VL_TOT_ACRES, "
                           "PCT_ACRES, VL_UNIT_DESC, VL_TOT_DESC, PCTDESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.nextKey(QStringLiteral("DEVOLUCOES")),
             x.number(),
             r.item.sale,
             textOrNull(r.item.barcode),
             r.item.product,
             r.item.name.left(70),
             r.item.unit.left(4),
             r.item.groupCode,
             r.item.groupName.left(20),
             r.item.makerCode,
             r.item.makerName.left(30),
             quantity(r.quantity),
             money(r.item.price),
             money(r.subtotal()),
             money(r.item.unitSurcharge),
             money(r.totalSurcharge()),
             money(r.item.surchargePercent),
             money(r.item.unitDiscount),
             money(r.totalDiscount()),
             money(r.item.discountPercent),
             money(r.charged()),
             date,
             time,
             user});
    }
}

void take(const Booking& b, const Exchange& x, const ExchangePayment& p, const QList<NewSaleItem>& items, qint64 shift,
          const QDate& date, const QTime& time, const QString& user)
{
    data::Connection& c = b.server;
    // The whole charge of the exchange, which each new sale row repeats in its payment column.
    const Money charged = x.charge().charged;
    const bool cash = p.kind == ExchangePaymentKind::Cash;
    const bool credit = p.kind == ExchangePaymentKind::Credit;
    QList<stock::SoldItem> sold;
    for (const NewSaleItem& i : items)
        sold.append({i.taken->product.code, i.taken->product.historyCode, i.taken->price});
    const QList<std::optional<Money>> profits = stock::bookedUnitProfits(c, sold);
    // A machine number that does not convert to a positive integer is written as NULL.
    const int machine = b.session.machineNumber().toInt();
    for (qsizetype n = 0; n < items.size(); ++n) {
        const NewSaleItem& i = items.at(n);
        const TakenProduct& t = *i.taken;
        const pos::SaleProduct& prod = t.product;
        // Each taken product becomes a VENDAS row under the new sale number, with the spread
        // discount (i) instead of its typed one and zero surcharge. The charge goes into the
        // column of the payment kind, and the other two columns get 0.
        c.execute(QStringLiteral(
                      "insert into VENDAS (NRCAD, NRVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, CODGRUPO, "
                      "NMGRUPO, CODFABR, NMFABR, QTD, VLPROD, VLSUBTOTAL, VL_UNIT_ACRES, VL_TOT_ACRES, PCT_ACRES, "
                      "VL_UNIT_DESC, VL_TOT_DESC, PCTDESC, VLTOTALCOBRADO, CODHIST, DTCAD, HRCAD, USUARIO, "
                      "NRAFCAIXA, TPPGTO, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, NRMAQ) "
                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?)"),
                  {c.nextKey(QStringLiteral("VENDAS")),
                   x.saleNumber(),
                   textOrNull(prod.barcode),
                   prod.code,
                   prod.name.left(70),
                   prod.unit.left(4),
                   prod.groupCode,
                   prod.groupName.left(20),
                   prod.makerCode,
                   prod.makerName.left(30),
                   quantity(t.quantity),
                   money(t.price),
                   money(t.subtotal()),
                   money(i.unitDiscount),
                   money(i.totalDiscount),
                   money(i.discountPercent),
                   money(i.charged),
                   prod.historyCode,
                   date,
                   time,
                   user,
                   shift,
                   paymentText(p.kind),
                   money(cash ? charged : Money()),
                   money(credit ? charged : Money()),
                   money(!cash && !credit ? charged : Money()),
                   machine > 0 ? QVariant(machine) : QVariant()});
        // No surcharge is passed, since the new sale rows carry none.
        moveProduct(c, prod.code, +1, t.quantity, i.charged, i.totalDiscount, Money(), profits[n]);
        // VL_DIFERENCA is the whole returned total minus this product's own typed charge, e.g. a
        // returned total of 50,00 and a product charging 30,00 give 20,00.
        c.execute(
            QStringLiteral("insert into TROCA (NRCAD, NRTROCA, NRVENDA_ORIG, NRVENDA_TROCA, CODBARRAS_TROCA, "
                           "CODPROD_TROCA, NMPROD_TROCA, UNIDMED_TROCA, CODGRUPO_TROCA, NMGRUPO_TROCA, CODFABR_TROCA, "
                           "NMFABR_TROCA, QTD_TROCA, VLPROD_TROCA, VLSUBTOTAL_TROCA, VL_UNIT_ACRES_TROCA, "
                           "VL_TOT_ACRES_TROCA, PCT_ACRES_TROCA, VL_UNIT_DESC_TROCA, VL_TOT_DESC_TROCA, PCTDESC_TROCA, "
                           "VLTOTALCOBRADO_TROCA, VL_DIFERENCA, DTCAD_TROCA, HRCAD_TROCA, USUARIO_TROCA) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.nextKey(QStringLiteral("TROCA")),
             x.number(),
             x.sale().number,
             x.saleNumber(),
             textOrNull(prod.barcode),
             prod.code,
             prod.name.left(70),
             prod.unit.left(4),
             prod.groupCode,
             prod.groupName.left(20),
             prod.makerCode,
             prod.makerName.left(30),
             quantity(t.quantity),
             money(t.price),
             money(t.subtotal()),
             money(i.unitDiscount),
             money(i.totalDiscount),
             money(i.discountPercent),
             money(i.charged),
             money(x.returnedTotal() - t.charged()),
             date,
             time,
             user});
    }
}

void bookMoney(const Booking& b, const Exchange& x, const ExchangePayment& p, qint64 shift, const QDate& date,
               const QTime& time, const QString& user)
{
    data::Connection& c = b.server;
    const ExchangeCharge charge = x.charge();
    const QString document = QString::number(x.saleNumber());
    // Cash writes a single CAIXA entry, and only when something is charged. A difference of zero
    // or less, where the returned items cover the taken ones, writes no cash entry.
    if (p.kind == ExchangePaymentKind::Cash) {
        if (charge.charged > Money())
            c.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, DTCAD, "
                                     "HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) "
                                     "values (?, 'Entrada', ?, 'VENDA A VISTA', ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {c.nextKey(QStringLiteral("CAIXA")), money(charge.charged), SaleDocument, document,
                       QStringLiteral("Diferença referente à troca nº %1").arg(x.number()), date, time, user, shift,
                       b.session.cashRegisterName().left(15)});
        return;
    }
    // record runs checkExchangePayment first, so here the plan is present and, for card, so is the
    // operator these dereferences use.
    const bool card = p.kind == ExchangePaymentKind::Card;
    const pos::PaymentPlan& plan = *p.plan;
    const bool customer = p.customer.identified();
    // Surcharge is always zero in an exchange, so the total and the amount charged in the text are
    // the same value.
    const QString notes = QStringLiteral("Total da Venda: ") + core::ptbr::money(charge.charged) +
                          QStringLiteral(" Acréscimo: 0,00% / 0,00 Total Cobrado: ") +
                          core::ptbr::money(charge.charged);
    // One open CAR receivable per instalment: number i.number of plan.count(), with the
    // instalment's value as amount, charged value and balance due.
    for (const pos::Instalment& i : plan.instalments())
        c.execute(
            QStringLiteral("insert into CAR (CODCAR, PARCELADO, NRPARC, QTDPARC, VLCAR, PCTDESC, VLDESC, PCTACRES, "
                           "VLACRES, VLCOBRADO, VLPG, SLDDEV, DESCRCAR, TPDOC, NRDOC, CODCLI, NMCLI, SITCAR, DTVENC, "
                           "OBS, DTCAD, HRCAD, USUARIO, NRAFCAIXA, CODBANDCARTAO, NMBANDCARTAO, NRCARTAOCREDITO, "
                           "NROPERACARTAO) values (?, 'Sim', ?, ?, ?, ?, 0, 0, 0, ?, 0, ?, ?, ?, ?, ?, ?, 'ABERTA', ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.nextKey(QStringLiteral("CAR")), i.number, plan.count(), money(i.value),
             // The operator's fee on card receivables.
             money(card ? p.cardOperator->fee : Money()), money(i.value), money(i.value),
             card ? QStringLiteral("VENDA CARTÃO") : QStringLiteral("VENDA CREDIÁRIO"), SaleDocument, document,
             customer ? QVariant(p.customer.code) : QVariant(),
             customer ? QVariant(p.customer.name.left(50)) : QVariant(), i.due, notes.left(255), date, time, user,
             shift, card ? QVariant(p.cardOperator->code) : QVariant(),
             card ? textOrNull(p.cardOperator->name.left(50)) : QVariant(),
             card ? textOrNull(p.cardNumber.left(30)) : QVariant(),
             card ? textOrNull(p.operation.left(100)) : QVariant()});
    // In the update, CREDREST is computed from CREDUS as it was before this statement. For
    // example, a limit of 1000, 200 used and 300 of instalments give CREDUS 500 and CREDREST 500.
    if (customer)
        // Only a customer with a credit limit keeps its used credit.
        c.execute(QStringLiteral("update CLIENTE set CREDUS = coalesce(CREDUS, 0) + ?, "
                                 "CREDREST = coalesce(LIMCRED, 0) - coalesce(CREDUS, 0) - ? "
                                 "where CODCLI = ? and coalesce(LIMCRED, 0) <> 0"),
                  {money(plan.instalmentsSum()), money(plan.instalmentsSum()), p.customer.code});
}

// Everything the exchange writes, in one transaction. False, writing
// nothing, when it is recorded already.
bool book(const Booking& b, const Exchange& x, const ExchangePayment& p)
{
    // Everything below, including the check for an existing recording, runs in this unit of work,
    // which is committed only at the end.
    data::UnitOfWork work(b.server);
    if (recordedOn(b.server, x.number()))
        return false;
    // The sale number drawn at start must still be unused when the exchange is written. If another
    // sale holds it, the exchange is refused, and a new one must be started.
    if (b.server.queryValue(QStringLiteral("select first 1 1 from VENDAS where NRVENDA = ?"), {x.saleNumber()})
            .isValid())
        throw error(
            QStringLiteral("O nº de venda %1 já foi usado por outra venda.\r\nCancele esta troca e inicie outra.")
                .arg(x.saleNumber()));
    // The cash shift is held here, and its number goes on every sale, cash and receivable row.
    const qint64 shift = cash::ShiftGuard(b.server, b.status).hold();
    const QDate date = b.now.date();
    // Milliseconds are dropped, so HRCAD holds whole seconds.
    const QTime time(b.now.time().hour(), b.now.time().minute(), b.now.time().second());
    const QString user = b.session.login().left(15);
    // Items are given back first, so a return made by another terminal aborts before any new sale
    // or money row is written.
    giveBack(b, x, date, time, user);
    // The exchange's discount is spread over the taken products before they are written, so the
    // new sale rows add up to exactly the charge.
    take(b, x, p, spreadDiscount(x.taken(), x.charge()), shift, date, time, user);
    bookMoney(b, x, p, shift, date, time, user);
    work.commit();
    return true;
}

} // namespace

void checkExchangePayment(const ExchangeCharge& charge, const ExchangePayment& p)
{
    switch (p.kind) {
    case ExchangePaymentKind::Cash:
        // A positive charge needs a tendered amount of at least the charge; for example, charged
        // 20,00 with 15,00 tendered fails the second check. A charge of zero or less accepts any
        // tendered amount of zero or more.
        if (charge.charged > Money() && p.tendered.roundedTo2() <= Money())
            throw warning(QStringLiteral("Dinheiro não informado!"));
        if (p.tendered.roundedTo2() < charge.charged)
            throw error(QStringLiteral("Valor informado menor que valor cobrado!"));
        return;
    case ExchangePaymentKind::Credit:
        if (!p.customer.identified())
            throw warning(QStringLiteral("Informe o cliente!"));
        break;
    case ExchangePaymentKind::Card:
        if (!p.cardOperator)
            throw warning(QStringLiteral("Bandeira não informada!"));
        break;
    }
    // Credit and card both need a generated plan that is balanced and whose total equals the
    // charge.
    if (!p.plan)
        throw warning(QStringLiteral("Gere as parcelas antes de gravar!"));
    if (p.plan->total() != charge.charged || !p.plan->balanced())
        throw warning(QStringLiteral("A soma das parcelas (%1) difere do total cobrado (%2)!")
                          .arg(core::ptbr::money(p.plan->instalmentsSum()), core::ptbr::money(charge.charged)));
}

// Without a clock, the current system time is used.
ExchangeDesk::ExchangeDesk(pos::SaleDatabases& databases, const platform::Session& session, platform::Rights& rights,
                           cash::CashRegisterStatus& status, Clock clock)
    : m_db(databases), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

data::Connection& ExchangeDesk::server()
{
    // Exchanges read and write only the server's connection. A client that is offline is refused
    // before any other step.
    if (m_db.clientOffline())
        throw warning(QStringLiteral("Sem conexão com o Servidor.\r\nAs trocas só podem ser feitas com o Servidor "
                                     "conectado."));
    return m_db.connection(data::Role::Server);
}

Exchange ExchangeDesk::start()
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    data::Connection& c = server();
    // The counter row is incremented, or created at 1 when the table is empty. The number is read
    // back in the same transaction, and a lock conflict reruns the whole block.
    const qint32 number = data::retryOnLockConflict([&] {
        data::UnitOfWork work(c);
        if (c.execute(QStringLiteral("update NRTROCA set NRTROCA = NRTROCA + 1")) == 0)
            c.execute(QStringLiteral("insert into NRTROCA (NRCAD, NRTROCA) values (?, 1)"),
                      {c.nextKey(QStringLiteral("NRTROCA"))});
        const qint32 n = c.queryValue(QStringLiteral("select max(NRTROCA) from NRTROCA")).toInt();
        work.commit();
        return n;
    });
    // The new sale number is drawn now; book refuses the exchange later if another sale has used
    // it by then.
    return Exchange(number, pos::drawSaleNumber(m_db, m_session));
}

std::optional<EarlierSale> ExchangeDesk::findSale(qint32 number)
{
    // Cancelled rows are left out. TROCADO and the optional surcharge and discount columns read as
    // 0 when NULL, so a row never given back shows 0 exchanged.
    data::Statement st(
        server().readTransaction(),
        QStringLiteral("select NRCAD, CODBARRAS, CODPROD, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, CODFABR, NMFABR, "
                       "QTD, coalesce(TROCADO, 0), VLPROD, VLSUBTOTAL, coalesce(VL_UNIT_ACRES, 0), "
                       "coalesce(PCT_ACRES, 0), VL_UNIT_DESC, coalesce(PCTDESC, 0), coalesce(VL_TOT_DESC, 0), "
                       "VLTOTALCOBRADO, CODHIST, DTCAD, TPPGTO, USUARIO from VENDAS "
                       "where NRVENDA = ? and CANCELADO is null order by NRCAD"));
    st.bindAll({number});
    st.execute();
    EarlierSale sale;
    sale.number = number;
    const auto m = [&st](int i) { return data::moneyOf(st.value(i)); };
    while (st.next()) {
        SoldItem i;
        i.row = st.value(0).toLongLong();
        i.sale = number;
        i.barcode = st.value(1).toString().trimmed();
        i.product = st.value(2).toInt();
        i.name = st.value(3).toString();
        i.unit = st.value(4).toString().trimmed();
        i.groupCode = st.value(5);
        i.groupName = st.value(6).toString();
        i.makerCode = st.value(7);
        i.makerName = st.value(8).toString();
        i.quantity = data::quantityOf(st.value(9));
        i.exchanged = data::quantityOf(st.value(10));
        i.price = m(11);
        i.subtotal = m(12);
        i.unitSurcharge = m(13);
        i.surchargePercent = m(14);
        i.unitDiscount = m(15);
        i.discountPercent = m(16);
        i.totalDiscount = m(17);
        i.charged = m(18);
        i.history = st.value(19);
        i.date = st.value(20).toDate();
        // The date, payment kind and seller of the sale are taken from its first row in NRCAD
        // order.
        if (sale.items.isEmpty()) {
            sale.date = i.date;
            sale.payment = st.value(21).toString();
            sale.seller = st.value(22).toString();
        }
        sale.total += i.charged;
        sale.items.append(i);
    }
    // A sale whose rows are all cancelled, or that does not exist, gives no result.
    if (sale.items.isEmpty())
        return std::nullopt;
    return sale;
}

std::optional<pos::SaleProduct> ExchangeDesk::findProduct(const QString& code, pos::LookupKey key)
{
    return pos::findSaleProduct(server(), key, code);
}

std::optional<ExchangeDesk::Taken> ExchangeDesk::findTaken(const QString& code, pos::PriceTable table,
                                                           const std::optional<pos::ScaleLayout>& scale)
{
    // The code is first tried as a product code as given. Only when that fails, and the code has
    // the scale layout's length and starts with its prefix, is it read as a scale label, whose
    // barcode and quantity come from readScaleEntry.
    if (std::optional<pos::SaleProduct> product = findProduct(code))
        return Taken{*product, std::nullopt};
    if (!scale || code.size() != scale->totalLength || !code.startsWith(QString::number(scale->prefix)))
        return std::nullopt;
    const pos::ScaleEntry entry = pos::readScaleEntry(server(), *scale, code, table);
    if (std::optional<pos::SaleProduct> product = findProduct(entry.barcode))
        return Taken{*product, entry.quantity};
    return std::nullopt;
}

bool ExchangeDesk::isRecorded(qint32 exchangeNumber) { return recordedOn(server(), exchangeNumber); }

pos::RecordingOutcome ExchangeDesk::record(const Exchange& exchange, const ExchangePayment& payment)
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    exchange.checkFinish();
    checkExchangePayment(exchange.charge(), payment);
    data::Connection& c = server();
    // The clock is read once, so a retried booking writes the same date and time.
    const Booking booking{c, m_status, m_session, m_clock()};
    // book returns false when the exchange is already on the server, which is reported as found
    // recorded rather than as an error.
    try {
        return data::retryOnLockConflict([&] { return book(booking, exchange, payment); })
                   ? pos::RecordingOutcome::Recorded
                   : pos::RecordingOutcome::FoundRecorded;
    } catch (const data::DbError&) {
        // The answer to the commit may be what was lost: the server decides.
        bool recorded = false;
        // A failure while checking is ignored here, and the original error is then rethrown.
        try {
            recorded = recordedOn(c, exchange.number());
        } catch (const data::DbError&) {
        }
        // If the server has the exchange's DEVOLUCOES rows, the commit succeeded despite the error
        // and the exchange counts as recorded.
        if (!recorded)
            throw;
        return pos::RecordingOutcome::Recorded;
    }
}

} // namespace returns
