/*
 * Records supplier deliveries against purchase-order items and closes orders. recordDelivery
 * checks an item against its ordered quantity, locks the open order, stores the item's values and
 * recomputes the order's delivered total. close reads the order, checks its closing input, then
 * runs closeWithin in a retried unit of work. closeWithin marks the order closed only if it is
 * still open, checks that the delivered total is unchanged, raises stock and books a cash exit;
 * outcomeFor builds the credit plan or bank entry left for the caller. If the commit fails, close
 * rereads the order to tell a lost answer from a real failure.
 */
#include "purchasing/order_receipt.h"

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

namespace purchasing {

namespace {

using core::Money;
using core::Quantity;
using platform::MessageIcon;
using platform::OperationError;

const QString Module = QStringLiteral("FBxPedCompras");
const QString OrderDocument = QStringLiteral("Código do Pedido");
const QString OrderHistory = QStringLiteral("PEDIDO DE COMPRA");

OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }
OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }
// Blank or whitespace-only text is stored as NULL; any other text is stored trimmed.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

OperationError changedMeanwhile()
{
    return warning(QStringLiteral("O pedido foi alterado em outro terminal enquanto era fechado.\r\n"
                                  "Localize o pedido novamente."));
}

// Adds each product's delivered quantities (over all its items) to its stock,
// by relative updates on the server; products deleted since are skipped.
const QString RaiseStock = QStringLiteral(
    "execute block (PED integer = ?) as declare P integer; declare Q numeric(18,3); begin "
    "for select CODPROD, sum(QTDFORN) from LISTAPEDCOMPRAS where NRPED = :PED and QTDFORN > 0 group by CODPROD "
    "into :P, :Q do update PRODUTO set QTDESTATU = QTDESTATU + :Q where CODPROD = :P; end");

} // namespace

// Example: 10 delivered at cost 2.50 with 10% gives a gross of 25.00, a discount of 2.50 and a
// value of 22.50; both are rounded to two decimals only after the discount is taken from the
// unrounded gross.
DeliveryValues deliveryValues(Quantity delivered, Money cost, Money discountPercent)
{
    const Money gross = cost * delivered;
    const Money discount = gross * discountPercent / Money::fromInt(100);
    return {discount.roundedTo2(), (gross - discount).roundedTo2()};
}

QString tooMuchDeliveredText() { return QStringLiteral("Quantidade maior que solicitada!"); }

// A zero delivered total takes the first question even when the ordered total is zero too; a
// delivered total equal to or above the ordered total asks nothing.
std::optional<QString> closingQuestion(const PurchaseOrder& order)
{
    if (order.deliveredTotal.isZero())
        return QStringLiteral("Nenhuma entrega foi efetuada.\r\nConfirma o fechamento do pedido?");
    if (order.deliveredTotal < order.total)
        return QStringLiteral("O total fornecido é inferior ao total solicitado.\r\nConfirma o fechamento?");
    return std::nullopt;
}

OrderReceipt::OrderReceipt(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                           cash::CashRegisterStatus& status, Clock clock)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

void OrderReceipt::recordDelivery(qint64 item, Quantity delivered, Money discountPercent)
{
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    // Zero is allowed and clears the delivery; only negative quantities are refused.
    if (delivered.isNegative())
        throw error(QStringLiteral("Quantidade inválida!"));
    // Each run of this block opens its own unit of work and rereads the item, so a rerun never
    // works from stale values.
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        data::Statement st(m_server.readTransaction(),
                           QStringLiteral("select NRPED, QTDPED, VLCTPROD from LISTAPEDCOMPRAS where NRCAD = ?"));
        st.bindAll({item});
        st.execute();
        if (!st.next())
            throw error(QStringLiteral("Item não localizado!"));
        const qint64 order = st.value(0).toLongLong();
        const Quantity ordered = data::quantityOf(st.value(1));
        const Money cost = data::moneyOf(st.value(2));
        st.close();
        // The comparison uses the quantity rounded to three decimals, the same value that is
        // stored below; for example, 5.0004 against 5 ordered passes as 5.000.
        if (delivered.rounded(3) > ordered)
            throw error(tooMuchDeliveredText());
        // The open order is locked first: a closing under way waits or is waited for.
        if (m_server.execute(
                QStringLiteral("update PEDCOMPRAS set SIT_PED = SIT_PED where COD_PED = ? and SIT_PED = ?"),
                {order, OrderOpen}) != 1)
            refuseNotOpen(m_server, order);
        const DeliveryValues v = deliveryValues(delivered.rounded(3), cost, discountPercent);
        m_server.execute(
            QStringLiteral("update LISTAPEDCOMPRAS set QTDFORN = ?, PCT_DESC = ?, VL_DESC = ?, VLQTDFORN = ? "
                           "where NRCAD = ?"),
            {QVariant::fromValue(delivered.rounded(3)), QVariant::fromValue(discountPercent.roundedTo2()),
             QVariant::fromValue(v.discount), QVariant::fromValue(v.value), item});
        // The order's total is recomputed from all of its items rather than adjusted by a
        // difference, so it stays the sum of VLQTDFORN whatever earlier saves stored.
        m_server.execute(QStringLiteral("update PEDCOMPRAS set VL_TOT_QTD_FORN = (select coalesce(sum(VLQTDFORN), 0) "
                                        "from LISTAPEDCOMPRAS where NRPED = ?) where COD_PED = ?"),
                         {order, order});
        work.commit();
    });
}

std::optional<PaymentForm> OrderReceipt::checkClosing(const PurchaseOrder& order, const ClosingInput& in)
{
    // When nothing was delivered (zero or less), every check is skipped: no date or payment form
    // is needed and no form is returned.
    if (order.deliveredTotal <= Money())
        return std::nullopt;
    if (!in.deliveryDate || !in.deliveryDate->isValid())
        throw warning(QStringLiteral("Informe a Data da Entrega!"));
    if (in.paymentForm.trimmed().isEmpty())
        throw warning(QStringLiteral("Informe a forma de pagamento!"));
    const std::optional<PaymentForm> form = paymentFormOf(in.paymentForm);
    if (!form)
        throw warning(QStringLiteral("Forma de pagamento inválida!\r\nEscolha Dinheiro, Crediário ou Conta Bancária."));
    return form;
}

ReceiptOutcome OrderReceipt::close(qint64 code, const ClosingInput& in)
{
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    const std::optional<PurchaseOrder> found = readOrder(m_server, code);
    if (!found)
        throw error(QStringLiteral("Nenhum registro localizado!"));
    if (found->isClosed())
        throw warning(closedOrderText());
    const std::optional<PaymentForm> form = checkClosing(*found, in);
    // Cut the same way closeWithin stores it (trimmed, first 20 characters), so the recovery check
    // below compares like with like.
    const QString paymentText = in.paymentForm.trimmed().left(20);
    try {
        // The catch below takes only data::DbError, so a refusal thrown by closeWithin is never
        // treated as a lost commit.
        return data::retryOnLockConflict([&] {
            data::UnitOfWork work(m_server);
            ReceiptOutcome outcome = closeWithin(*found, in);
            work.commit();
            return outcome;
        });
    } catch (const data::DbError&) {
        // The answer to the commit may be what was lost: the order tells.
        std::optional<PurchaseOrder> after;
        try {
            after = readOrder(m_server, code);
        } catch (const data::DbError&) {
        }
        // The order counts as closed by this call only if it is now closed with the same payment
        // text and delivery date; otherwise the original error is rethrown. The cash entry key is
        // not recovered, so cashEntry stays empty in this outcome.
        if (!after || !after->isClosed() || after->paymentForm != paymentText || after->deliveryDate != in.deliveryDate)
            throw;
        ReceiptOutcome outcome = outcomeFor(*after, form, after->shift);
        outcome.foundClosed = true;
        return outcome;
    }
}

ReceiptOutcome OrderReceipt::closeWithin(const PurchaseOrder& found, const ClosingInput& in)
{
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    const std::optional<PaymentForm> form = checkClosing(found, in);
    const qint64 code = found.code;
    const QDateTime now = m_clock();
    // The time is cut to whole seconds before it is stored with the cash entry.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    const QVariant date = in.deliveryDate && in.deliveryDate->isValid() ? QVariant(*in.deliveryDate) : QVariant();
    const QString paymentText = in.paymentForm.trimmed().left(20);
    // The shift is taken before anything is written; its number goes into the cash entry and into
    // the bank entry of the outcome.
    const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
    // Any update count other than one, such as an order that another closing already moved out of
    // the open state, goes to refuseNotOpen before any stock is touched.
    if (m_server.execute(QStringLiteral("update PEDCOMPRAS set SIT_PED = ?, DT_ENTREGA = ?, TP_DOC = ?, NR_DOC = ?, "
                                        "FORMA_PGTO = ? where COD_PED = ? and SIT_PED = ?"),
                         {OrderClosed, date, textOrNull(in.documentKind.left(25)),
                          textOrNull(in.documentNumber.left(50)), textOrNull(paymentText), code, OrderOpen}) != 1)
        refuseNotOpen(m_server, code);
    const Money paid = data::moneyOf(
        m_server.queryValue(QStringLiteral("select VL_TOT_QTD_FORN from PEDCOMPRAS where COD_PED = ?"), {code}));
    // The total is read again after the order row is changed and compared with the one the caller
    // saw; a delivery saved in between makes them differ, and the closing is refused before any
    // commit is reached.
    if (paid != found.deliveredTotal)
        throw changedMeanwhile();
    // Runs only after the conditional close succeeded, so the stock is raised only for an order
    // this call moved from open to closed.
    m_server.execute(RaiseStock, {code});
    ReceiptOutcome outcome = outcomeFor(found, form, shift);
    // Only cash is booked here; credit and bank payments are left to the caller through the
    // outcome.
    if (form == PaymentForm::Cash) {
        outcome.cashEntry = m_server.nextKey(QStringLiteral("CAIXA"));
        m_server.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, "
                                        "HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) "
                                        "values (?, 'Saída', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {*outcome.cashEntry, QVariant::fromValue(paid), OrderHistory, OrderDocument,
                          QString::number(code), now.date(), time, m_session.login().left(15), shift,
                          m_session.cashRegisterName().left(15)});
    }
    return outcome;
}

// Credit yields plan terms whose instalment value is the whole delivered total, issued on the
// clock's date; a bank account yields an outgoing entry tagged with the shift; cash or no form
// leaves only paid and form set.
ReceiptOutcome OrderReceipt::outcomeFor(const PurchaseOrder& order, std::optional<PaymentForm> form, qint64 shift) const
{
    ReceiptOutcome outcome;
    outcome.paid = order.deliveredTotal;
    outcome.form = form;
    if (form == PaymentForm::Credit) {
        finance::PayablePlanTerms terms;
        terms.supplier = order.supplier;
        terms.supplierName = order.supplierName;
        terms.documentKind = OrderDocument;
        terms.documentNumber = QString::number(order.code);
        terms.history = OrderHistory;
        terms.instalmentValue = order.deliveredTotal;
        terms.issue = m_clock().date();
        outcome.plan = terms;
    } else if (form == PaymentForm::BankAccount) {
        finance::BankEntry entry;
        entry.type = finance::EntryOut;
        entry.value = order.deliveredTotal;
        entry.documentType = OrderDocument;
        entry.documentNumber = QString::number(order.code);
        entry.description = OrderHistory;
        entry.shift = shift;
        outcome.bankEntry = entry;
    }
    return outcome;
}

} // namespace purchasing
