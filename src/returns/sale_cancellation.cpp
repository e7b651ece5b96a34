/*
 * Cancels a sale recorded in VENDAS and undoes its effects in one transaction held under this
 * terminal's shift. The item rows are locked and marked cancelled, each product gets back its
 * stock and sale statistics, the sale's open receivables in CAR are cancelled with the customer's
 * credit given back, and optional cash (CAIXA) and bank (LANCCB) refund exits are written. find,
 * footers, checkStart and refundPresets serve the screen beforehand: they read the sale and
 * propose refund values. cancel checks the same rules again under the locks, because the sale may
 * have changed since it was read. A client installation whose server is unreachable is refused by
 * find and by cancel.
 */
#include "returns/sale_cancellation.h"

#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/state_conflict.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "shop/bank_balance.h"
#include "stock/price_history.h"

namespace returns {

namespace {

using core::Money;
using core::Quantity;
using platform::MessageIcon;
using platform::OperationError;

const QString Module = QStringLiteral("FCancVenda");
const QString SaleDocument = QStringLiteral("Nº da Venda");
constexpr int HistoryLength = 255;

QVariant money(Money m) { return QVariant::fromValue(m.roundedTo2()); }
QVariant quantity(Quantity q) { return QVariant::fromValue(q); }
Money moneyAt(const data::Statement& st, int i) { return data::moneyOf(st.value(i)); }
Quantity quantityAt(const data::Statement& st, int i) { return data::quantityOf(st.value(i)); }

OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }

// The checks run in the screen's order: a value that rounds to zero or less, then an empty
// history, then a history longer than 255 characters once trimmed.
void checkRefund(const Money& value, const QString& history)
{
    if (value.roundedTo2() <= Money())
        throw warning(QStringLiteral("Digite o valor do lançamento!"));
    if (history.trimmed().isEmpty())
        throw warning(QStringLiteral("Digite o histórico do lançamento!"));
    if (history.trimmed().size() > HistoryLength)
        throw warning(QStringLiteral("O histórico do lançamento pode ter no máximo %1 caracteres!").arg(HistoryLength));
}

// One item row of the sale, as the cancellation reverses it.
struct ItemRow {
    int product = 0;
    Quantity quantity;  // QTD
    Quantity exchanged; // TROCADO
    Money price;        // VLPROD
    Money unitSurcharge;
    Money unitDiscount;
    Money totalSurcharge;
    Money totalDiscount;
    Money charged;
    std::optional<qint64> history; // CODHIST
    bool cancelled = false;
    SalePaymentParts payment;

    // Units not yet exchanged: QTD 5 with TROCADO 2 leaves 3 units for the cancellation to
    // reverse.
    Quantity stillSold() const { return quantity - exchanged; }
};

// The sale's item rows, locked until the transaction ends.
QList<ItemRow> lockItems(data::Connection& server, qint32 number)
{
    // The lock lasts until the transaction ends, so other transactions writing these rows wait or
    // conflict until the cancellation commits or fails.
    data::Statement st(
        server.readTransaction(),
        QStringLiteral("select CODPROD, QTD, TROCADO, VLPROD, VL_UNIT_ACRES, VL_UNIT_DESC, VL_TOT_ACRES, "
                       "VL_TOT_DESC, VLTOTALCOBRADO, CODHIST, CANCELADO, VLPGDIN, VLPGCREDIARIO, "
                       "VLPGCARTAODEB, VLPGCARTAO, VLPGPIX from VENDAS where NRVENDA = ? order by NRCAD with lock"));
    st.bindAll({number});
    st.execute();
    QList<ItemRow> rows;
    while (st.next()) {
        ItemRow r;
        r.product = st.value(0).toInt();
        r.quantity = quantityAt(st, 1);
        r.exchanged = quantityAt(st, 2);
        r.price = moneyAt(st, 3);
        r.unitSurcharge = moneyAt(st, 4);
        r.unitDiscount = moneyAt(st, 5);
        r.totalSurcharge = moneyAt(st, 6);
        r.totalDiscount = moneyAt(st, 7);
        r.charged = moneyAt(st, 8);
        if (!st.isNull(9))
            r.history = st.value(9).toLongLong();
        r.cancelled = !st.isNull(10);
        r.payment = {moneyAt(st, 11), moneyAt(st, 12), moneyAt(st, 13), moneyAt(st, 14), moneyAt(st, 15)};
        rows.append(r);
    }
    return rows;
}

// Gives back to the product what the item's recording added to it. A row
// with nothing exchanged takes back exactly the totals recorded; one
// partly exchanged, the units still sold at the row's unit values.
void reverseProduct(data::Connection& server, const ItemRow& row, bool restock)
{
    const Quantity q = row.stillSold();
    // A fully exchanged row leaves the product untouched.
    if (q <= Quantity())
        return;
    // With QTD 5, TROCADO 2, unit surcharge 1.00, price 10.00 and unit discount 0.50, q is 3,
    // surcharge 3.00, discount 1.50 and value (1.00 + 10.00 - 0.50) * 3 = 31.50.
    const bool whole = row.exchanged.isZero();
    const Money surcharge = whole ? row.totalSurcharge : row.unitSurcharge * q;
    const Money discount = whole ? row.totalDiscount : row.unitDiscount * q;
    const Money value = whole ? row.charged : (row.unitSurcharge + row.price - row.unitDiscount) * q;
    // The unit profit is looked up by product, CODHIST and price; when none is found,
    // VLLUCROVENDIDO is left as it is.
    const std::optional<Money> profit =
        stock::bookedUnitProfits(server, {{row.product, row.history ? QVariant(*row.history) : QVariant(), row.price}})
            .first();
    QString sql = QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU + ?, QTDVENDIDA = QTDVENDIDA - ?, "
                                 "VLVZSVENDIDO = VLVZSVENDIDO - ?, SOMADESCAPLIC = SOMADESCAPLIC - ?, "
                                 "SOMAACRESAPLIC = SOMAACRESAPLIC - ?");
    // Without restocking, the stock quantity stays unchanged while the sold quantity and the sums
    // are still taken back.
    QVariantList params{quantity(restock ? q : Quantity()), quantity(q), money(value), money(discount),
                        money(surcharge)};
    if (profit) {
        sql += QStringLiteral(", VLLUCROVENDIDO = VLLUCROVENDIDO - ?");
        // Unit profit 4.00 with q 3, surcharge 3.00 and discount 1.50 takes back 12.00 + 3.00 -
        // 1.50 = 13.50.
        params << money(*profit * q + surcharge - discount);
    }
    params << row.product;
    // A product deleted since is skipped; its row is still cancelled.
    server.execute(sql + QStringLiteral(" where CODPROD = ?"), params);
}

struct Receivable {
    qint64 key = 0;
    std::optional<int> customer;
    Money charged;
    Money due;
};

QList<Receivable> lockReceivables(data::Connection& server, qint32 number)
{
    // Only receivables not yet cancelled are read, and they stay locked so the count checked by
    // cancelReceivables is still valid.
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select CODCAR, CODCLI, VLCOBRADO, SLDDEV from CAR where NRDOC = ? and TPDOC = ? "
                                      "and CANCELADO is null order by CODCAR with lock"));
    st.bindAll({QString::number(number), SaleDocument});
    st.execute();
    QList<Receivable> list;
    while (st.next()) {
        Receivable r;
        r.key = st.value(0).toLongLong();
        if (!st.isNull(1))
            r.customer = st.value(1).toInt();
        r.charged = moneyAt(st, 2);
        r.due = moneyAt(st, 3);
        list.append(r);
    }
    return list;
}

// Cancels the sale's open receivables and gives their customer back the
// credit they still used and what they added to the purchases.
void cancelReceivables(data::Connection& server, qint32 number, std::optional<qint64> chosen, const QDate& date,
                       const QTime& time, qint64 shift)
{
    const QList<Receivable> list = lockReceivables(server, number);
    if (list.isEmpty())
        return;
    Money charged;
    Money due;
    for (const Receivable& r : list) {
        charged += r.charged;
        due += r.due;
    }
    // The customer is the first receivable's, replaced by that of the chosen receivable when its
    // key is in the list; a chosen key not found keeps the first one.
    std::optional<int> customer = list.first().customer;
    for (const Receivable& r : list)
        if (chosen && r.key == *chosen)
            customer = r.customer;
    // The sum of SLDDEV lowers the used credit and the sum of VLCOBRADO lowers the purchases:
    // LIMCRED 1000, CREDUS 300 and 200 due give CREDUS 100 and CREDREST 1000 - (300 - 200) = 900.
    if (customer)
        // CREDREST is computed from the values before this update.
        server.execute(QStringLiteral("update CLIENTE set CREDUS = coalesce(CREDUS, 0) - ?, "
                                      "CREDREST = coalesce(LIMCRED, 0) - (coalesce(CREDUS, 0) - ?), "
                                      "VL_PG_EM_COMPRAS = coalesce(VL_PG_EM_COMPRAS, 0) - ? where CODCLI = ?"),
                       {money(due), money(due), money(charged), *customer});
    // The update must touch exactly the locked rows; any other count throws data::StateConflict
    // before the commit is reached.
    if (server.execute(QStringLiteral("update CAR set SITCAR = 'CANCELADA', CANCELADO = 1, DTCANCELAMENTO = ?, "
                                      "HRCANCELAMENTO = ?, TURNOCANCELAMENTO = ? where NRDOC = ? and TPDOC = ? "
                                      "and CANCELADO is null"),
                       {date, time, shift, QString::number(number), SaleDocument}) != list.size())
        throw data::StateConflict(
            QStringLiteral("As contas a receber da venda nº %1 foram alteradas por outro usuário.").arg(number));
}

// The bank-account exit of a debit-card or PIX refund, taken from the
// account's balance as the sale's own entry added to it.
void writeBankRefund(data::Connection& server, const BankRefund& refund, const QString& document, const QDate& date,
                     const QTime& time, const QString& user, qint64 shift)
{
    data::Statement account(server.readTransaction(),
                            QStringLiteral("select NM_BANCO, NR_CONTA, AGENCIA from CB where ID_CONTA = ?"));
    account.bindAll({*refund.account});
    account.execute();
    // A deleted account is refused before the bank entry is written.
    if (!account.next())
        throw warning(QStringLiteral("A conta bancária selecionada não está mais cadastrada!"));
    const QVariantList accountValues{*refund.account, account.value(0), account.value(1), account.value(2)};
    // The statement is closed before the insert runs on the same connection.
    account.close();
    server.execute(QStringLiteral("insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, DTCAD, "
                                  "HRCAD, USUARIO, NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA) "
                                  "values (?, 'Saída', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QVariantList{server.nextKey(QStringLiteral("LANCCB")), money(refund.value), refund.history.trimmed(),
                                SaleDocument, document, date, time, user, shift} +
                       accountValues);
    // The balance drops by the rounded value, the same amount the exit row carries.
    shop::addToBankBalance(server, *refund.account, -refund.value.roundedTo2());
}

} // namespace

OperationError exchangedNotCashOnly()
{
    return {MessageIcon::Information, QStringLiteral("Informação"),
            QStringLiteral(
                "NÃO É POSSÍVEL CANCELAR VENDAS QUE NÃO SEJAM EXCLUSIVAMENTE À VISTA E QUE CONTENHAM ITENS "
                "QUE FORAM TROCADOS!\r\n\r\nEste recurso não foi implementado na versão atual do Balcora.\r\n\r\n"
                "Você terá que fazer o cancelamento desta venda manualmente, registrando um ajuste de estoque "
                "e um lançamento no caixa, se for o caso.\r\n\r\nAguarde futuras atualizações!")};
}

OperationError alreadyCancelled() { return warning(QStringLiteral("Esta venda já foi cancelada!")); }

namespace {

// Any part beyond cash counts, so only a sale paid wholly in cash passes.
bool notCashOnly(const SalePaymentParts& p)
{
    return p.credit > Money() || p.creditCard > Money() || p.debitCard > Money() || p.pix > Money();
}

} // namespace

RefundPresets refundPresets(const SaleForCancellation& sale)
{
    // With cash 100.00 and 30.00 of exchanged items, the cash preset is 70.00; paid receivables
    // are added to it only for credit or credit-card sales without exchanged items, and the bank
    // preset joins the debit-card and PIX parts under the same exchange rule.
    RefundPresets presets;
    const SalePaymentParts& p = sale.payment;
    if (p.cash > Money())
        presets.cash = p.cash - sale.exchanged;
    if ((p.credit > Money() || p.creditCard > Money()) && sale.receivables.paid > Money() && !sale.hasExchangedItems())
        presets.cash += sale.receivables.paid;
    if ((p.debitCard > Money() || p.pix > Money()) && !sale.hasExchangedItems())
        presets.bank = p.debitCard + p.pix;
    return presets;
}

SaleCancellation::SaleCancellation(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                                   cash::CashRegisterStatus& status, Reachable serverReachable, Clock clock)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_serverReachable(std::move(serverReachable)),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

void SaleCancellation::requireServer(qint32 sale) const
{
    // Refuses only a client installation with a reachability check that answers false; a
    // standalone or server installation, or an empty check, always passes.
    if (m_session.installationMode() == platform::InstallationMode::Client && m_serverReachable && !m_serverReachable())
        throw warning(QStringLiteral("Sem conexão com o Servidor.\r\nAguarde a conexão com o Servidor para cancelar a "
                                     "venda nº %1.")
                          .arg(sale));
}

std::optional<SaleForCancellation> SaleCancellation::find(qint32 number)
{
    requireServer(number);
    SaleForCancellation sale;
    sale.number = number;
    {
        data::Statement st(m_server.readTransaction(),
                           QStringLiteral("select count(*), sum(VLTOTALCOBRADO), sum(VLPROD * coalesce(TROCADO, 0)), "
                                          "sum(coalesce(TROCADO, 0)) from VENDAS where NRVENDA = ?"));
        st.bindAll({number});
        st.execute();
        st.next();
        // A count of zero means no rows, and the sale is not found; the exchanged value sums
        // VLPROD times TROCADO, rounded once at the end.
        if (st.value(0).toInt() == 0)
            return std::nullopt;
        sale.charged = moneyAt(st, 1);
        sale.exchanged = moneyAt(st, 2).roundedTo2();
        sale.exchangedQuantity = quantityAt(st, 3);
    }
    {
        // A row is known to exist here; ordering CANCELADO nulls last puts a cancelled row first,
        // so the sale reads as cancelled when any row is, and the cancellation shift and date come
        // from such a row.
        data::Statement st(
            m_server.readTransaction(),
            QStringLiteral("select first 1 DTCAD, NRAFCAIXA, VLPGDIN, VLPGCREDIARIO, VLPGCARTAODEB, VLPGCARTAO, "
                           "CANCELADO, TURNODOCANCELAMENTO, DTCANCELAMENTO, VLPGPIX from VENDAS where NRVENDA = ? "
                           "order by CANCELADO nulls last, NRCAD"));
        st.bindAll({number});
        st.execute();
        st.next();
        sale.date = st.value(0).toDate();
        sale.shift = st.value(1).toLongLong();
        sale.payment = {moneyAt(st, 2), moneyAt(st, 3), moneyAt(st, 4), moneyAt(st, 5), moneyAt(st, 9)};
        sale.cancelled = !st.isNull(6);
        if (!st.isNull(7))
            sale.cancellationShift = st.value(7).toLongLong();
        if (!st.isNull(8))
            sale.cancellationDate = st.value(8).toDate();
    }
    // These sums count every receivable of the sale, cancelled ones too, unlike lockReceivables.
    data::Statement st(m_server.readTransaction(),
                       QStringLiteral("select count(*), sum(VLCOBRADO), sum(VLPG), sum(SLDDEV) from CAR "
                                      "where NRDOC = ? and TPDOC = ?"));
    st.bindAll({QString::number(number), SaleDocument});
    st.execute();
    st.next();
    sale.receivables = {st.value(0).toInt(), moneyAt(st, 1), moneyAt(st, 2), moneyAt(st, 3)};
    return sale;
}

SaleItemFooters SaleCancellation::footers(qint32 number)
{
    // Every sum covers the units still sold: QTD 5, TROCADO 2 and VLPROD 10.00 give quantity 3,
    // product value 30.00, and a charged sum of VLTOTALCOBRADO minus 20.00.
    data::Statement st(m_server.readTransaction(),
                       QStringLiteral("select count(*), sum(QTD - coalesce(TROCADO, 0)), "
                                      "sum(VLPROD * (QTD - coalesce(TROCADO, 0))), "
                                      "sum(coalesce(VL_UNIT_ACRES, 0) * (QTD - coalesce(TROCADO, 0))), "
                                      "sum(VL_UNIT_DESC * (QTD - coalesce(TROCADO, 0))), "
                                      "sum(VLTOTALCOBRADO - VLPROD * coalesce(TROCADO, 0)), sum(coalesce(TROCADO, 0)) "
                                      "from VENDAS where NRVENDA = ?"));
    st.bindAll({number});
    st.execute();
    st.next();
    return {st.value(0).toInt(),
            quantityAt(st, 1),
            moneyAt(st, 2).roundedTo2(),
            moneyAt(st, 3).roundedTo2(),
            moneyAt(st, 4).roundedTo2(),
            moneyAt(st, 5).roundedTo2(),
            quantityAt(st, 6)};
}

void SaleCancellation::checkStart(const SaleForCancellation& sale) const
{
    // The exchange rule is tested first, so a cancelled sale that also breaks it shows the
    // exchange message.
    if (sale.hasExchangedItems() && notCashOnly(sale.payment))
        throw exchangedNotCashOnly();
    if (sale.cancelled)
        throw alreadyCancelled();
}

void SaleCancellation::cancel(const CancellationOrder& order)
{
    // Everything checkable without the database runs before the transaction: right, server, refund
    // values and the selected bank account.
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    requireServer(order.sale);
    if (order.cash)
        checkRefund(order.cash->value, order.cash->history);
    if (order.bank) {
        checkRefund(order.bank->value, order.bank->history);
        if (!order.bank->account)
            throw warning(QStringLiteral("Selecione a Conta Bancária"));
    }
    const QDateTime now = m_clock();
    const QDate date = now.date();
    // The time keeps whole seconds only, and every row written below shares this date and time.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    const QString user = m_session.login().left(15);
    const QString document = QString::number(order.sale);

    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // The shift is held before the sale's rows are locked, and every write below records it as
        // the cancelling shift.
        const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
        const QList<ItemRow> rows = lockItems(m_server, order.sale);
        if (rows.isEmpty())
            throw warning(QStringLiteral("A venda nº %1 não foi localizada!").arg(order.sale));
        // checkStart's tests are repeated under the lock, so a sale cancelled or exchanged since
        // find is still refused.
        Quantity exchanged;
        for (const ItemRow& r : rows) {
            if (r.cancelled)
                throw alreadyCancelled();
            exchanged += r.exchanged;
        }
        if (exchanged > Quantity() && notCashOnly(rows.first().payment))
            throw exchangedNotCashOnly();

        // The update count must equal the locked row count; a difference means a row changed
        // between the lock and the update, and nothing is committed.
        if (m_server.execute(QStringLiteral("update VENDAS set CANCELADO = 1, DTCANCELAMENTO = ?, HRCANCELAMENTO = ?, "
                                            "TURNODOCANCELAMENTO = ?, USUARIOQUECANCELOU = ? "
                                            "where NRVENDA = ? and CANCELADO is null"),
                             {date, time, shift, user, order.sale}) != rows.size())
            throw data::StateConflict(QStringLiteral("A venda nº %1 foi alterada por outro usuário.").arg(order.sale));
        // Each row is reversed even when partly exchanged, using the units it still has sold.
        for (const ItemRow& r : rows)
            reverseProduct(m_server, r, order.restock);
        cancelReceivables(m_server, order.sale, order.receivable, date, time, shift);

        // The cash exit carries the sale number both as document and in OBS, and the register name
        // is cut to 15 characters.
        if (order.cash)
            m_server.execute(
                QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, DTCAD, "
                               "HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) "
                               "values (?, 'Saída', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {m_server.nextKey(QStringLiteral("CAIXA")), money(order.cash->value), order.cash->history.trimmed(),
                 SaleDocument, document, QStringLiteral("Nº da Venda: ") + document, date, time, user, shift,
                 m_session.cashRegisterName().left(15)});
        if (order.bank)
            writeBankRefund(m_server, *order.bank, document, date, time, user, shift);
        work.commit();
    });
}

} // namespace returns
