/*
 * Keeps purchase orders (PEDCOMPRAS rows) and their items (LISTAPEDCOMPRAS rows) on one server
 * connection. Each write checks a right where it calls requireRight, then runs its statements in a
 * data::UnitOfWork inside data::retryOnLockConflict, committing only as its last step, so a throw
 * leaves that attempt uncommitted. Item writes move VL_TOT_PED in the same unit, with an update
 * guarded by SIT_PED being open; when that update hits no row, refuseNotOpen rereads the state to
 * pick the message. Reads go through the connection's read transaction into PurchaseOrder and
 * OrderItem values.
 */
#include "purchasing/purchase_orders.h"

#include "cash/shift_guard.h"
#include "data/connection.h"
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

// The module whose rights create, change, remove and addItem check through requireRight.
const QString Module = QStringLiteral("FCadPedCompras");

OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }

// An absent or invalid date is written as NULL, so a default QDate never reaches a date column.
QVariant dateOrNull(const std::optional<QDate>& d) { return d && d->isValid() ? QVariant(*d) : QVariant(); }
// Blank or whitespace-only text is written as NULL; any other text is written trimmed.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }
std::optional<QDate> optionalDate(const QVariant& v)
{
    // A NULL column and a value that is not a valid date both read back as no date.
    return v.isNull() || !v.toDate().isValid() ? std::nullopt : std::optional<QDate>(v.toDate());
}

// A supplier code of 0 means no supplier was picked, so the order lacks a required field.
bool incomplete(const PurchaseOrderInput& in) { return in.supplier == 0 || in.supplierName.trimmed().isEmpty(); }

// The state of an order, read in the current unit of work; nothing when it is gone.
std::optional<QString> stateOf(data::Connection& c, qint64 code)
{
    const QVariant v = c.queryValue(QStringLiteral("select SIT_PED from PEDCOMPRAS where COD_PED = ?"), {code});
    // An invalid value means the query found no row; the state is trimmed so it compares equal to
    // OrderOpen.
    return v.isValid() ? std::optional<QString>(v.toString().trimmed()) : std::nullopt;
}

OperationError orderGone() { return warning(QStringLiteral("Pedido não localizado!")); }

} // namespace

// The values written to and compared against SIT_PED after trimming.
const QString OrderOpen = QStringLiteral("ABERTO");
const QString OrderClosed = QStringLiteral("FECHADO");

const QStringList& paymentForms()
{
    static const QStringList forms{QStringLiteral("Dinheiro"), QStringLiteral("Crediário"),
                                   QStringLiteral("Conta Bancária")};
    return forms;
}

std::optional<PaymentForm> paymentFormOf(const QString& text)
{
    // The list index is the enum value, so the list order must match PaymentForm: "Crediário" is
    // at index 1 and gives Credit.
    const qsizetype i = paymentForms().indexOf(text.trimmed());
    return i < 0 ? std::nullopt : std::optional<PaymentForm>(static_cast<PaymentForm>(i));
}

// The cost times the quantity, rounded to two places, e.g. 3 at 2.50 gives 7.50; the half case, as
// in 1.5 at 3.33 giving 4.995, is settled by Money's roundedTo2.
Money orderedValue(Quantity quantity, Money cost) { return (cost * quantity).roundedTo2(); }

QString requiredFieldsText() { return QStringLiteral("Campos em destaque obrigatórios!"); }
QString closedOrderText() { return QStringLiteral("Pedido fechado!"); }

void refuseNotOpen(data::Connection& server, qint64 order)
{
    // Any row that still exists but failed the open guard, whatever its state, gets the
    // closed-order message; no row gets the not-found one.
    throw stateOf(server, order) ? warning(closedOrderText()) : orderGone();
}

PurchaseOrders::PurchaseOrders(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                               cash::CashRegisterStatus& status, Clock clock)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

qint64 PurchaseOrders::create(const PurchaseOrderInput& in)
{
    // The right and the required fields are checked before anything touches the server.
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    if (incomplete(in))
        throw warning(requiredFieldsText());
    const QDateTime now = m_clock();
    // Rebuilding the time from hour, minute and second drops the milliseconds stored in HR_CAD.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    // The clock is read once outside the retry, so a rerun attempt keeps the same date and time
    // but draws a new key.
    return data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // The shift number from the cash guard is stored in NRAFCAIXA.
        const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
        const qint64 code = m_server.nextKey(QStringLiteral("PEDCOMPRAS"));
        // The totals and delivered quantities start at zero; the names and login are cut to 50, 20
        // and 15 characters before binding.
        m_server.execute(
            QStringLiteral("insert into PEDCOMPRAS (COD_PED, DT_PED, PREV_ENTREGA, COD_FORN, NM_FORN, "
                           "FORMA_PGTO, SIT_PED, VL_TOT_PED, QTD_PEDIDA, QTD_FORN, VL_TOT_QTD_FORN, VL_CT, "
                           "DT_CAD, HR_CAD, USUARIO, NRAFCAIXA) "
                           "values (?, ?, ?, ?, ?, ?, ?, 0, 1, 0, 0, 0, ?, ?, ?, ?)"),
            {code, dateOrNull(in.orderDate), dateOrNull(in.expectedDelivery), in.supplier,
             in.supplierName.trimmed().left(50), textOrNull(in.paymentForm.left(20)), OrderOpen, now.date(), time,
             m_session.login().left(15), shift});
        work.commit();
        return code;
    });
}

void PurchaseOrders::change(qint64 code, const PurchaseOrderInput& in)
{
    platform::requireRight(m_rights, platform::RightKind::Change, Module);
    if (incomplete(in))
        throw warning(requiredFieldsText());
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // An update count other than one means no order has this code, so it is reported as gone
        // and nothing is committed.
        if (m_server.execute(
                QStringLiteral("update PEDCOMPRAS set DT_PED = ?, PREV_ENTREGA = ?, COD_FORN = ?, NM_FORN = ?, "
                               "FORMA_PGTO = ? where COD_PED = ?"),
                {dateOrNull(in.orderDate), dateOrNull(in.expectedDelivery), in.supplier,
                 in.supplierName.trimmed().left(50), textOrNull(in.paymentForm.left(20)), code}) != 1)
            throw orderGone();
        work.commit();
    });
}

void PurchaseOrders::remove(qint64 code)
{
    platform::requireRight(m_rights, platform::RightKind::Delete, Module);
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // Locks the open order first, so no item is added meanwhile.
        if (m_server.execute(
                QStringLiteral("update PEDCOMPRAS set SIT_PED = SIT_PED where COD_PED = ? and SIT_PED = ?"),
                {code, OrderOpen}) != 1)
            refuseNotOpen(m_server, code);
        // The order row stays locked by the guarded update above while its items and then the
        // order itself are deleted.
        m_server.execute(QStringLiteral("delete from LISTAPEDCOMPRAS where NRPED = ?"), {code});
        m_server.execute(QStringLiteral("delete from PEDCOMPRAS where COD_PED = ?"), {code});
        work.commit();
    });
}

qint64 PurchaseOrders::addItem(NewOrderItem& item)
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    if (item.order == 0)
        throw warning(QStringLiteral("Selecione ou cadastre um pedido antes de prosseguir!"));
    if (!item.product)
        throw warning(QStringLiteral("Selecione o produto do item!"));
    if (item.quantity <= Quantity())
        throw warning(QStringLiteral("Informe a quantidade solicitada!"));
    // The key is drawn outside the retry and kept in the caller's item, so a rerun attempt, or a
    // second call with the same item, looks for the same row.
    if (!item.key)
        item.key = m_server.nextKey(QStringLiteral("LISTAPEDCOMPRAS"));
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        if (m_server.queryValue(QStringLiteral("select 1 from LISTAPEDCOMPRAS where NRCAD = ?"), {*item.key}).isValid())
            return; // an earlier attempt saved it
        data::Statement st(m_server.readTransaction(),
                           QStringLiteral("select CODBARRAS, NMPROD, UNIDMED, VLTC, CODHIST, TEMAJUSTE from PRODUTO "
                                          "where CODPROD = ?"));
        st.bindAll({*item.product});
        st.execute();
        if (!st.next())
            throw warning(QStringLiteral("Produto não localizado!"));
        // The cost is rounded before the value is derived, so VLCTPROD and VLQTDPED are computed
        // from the same two-place cost.
        const Money cost = data::moneyOf(st.value(3)).roundedTo2();
        const Money value = orderedValue(item.quantity, cost);
        // CODHIST is saved only when the product's TEMAJUSTE is 1; otherwise the item gets NULL.
        const QVariant history = st.value(5).toInt() == 1 ? st.value(4) : QVariant();
        const QVariantList product{textOrNull(st.value(0).toString()), st.value(1).toString().left(70),
                                   textOrNull(st.value(2).toString().left(4))};
        // The product statement is closed before the writes that follow in this unit of work.
        st.close();
        // Raising the total under the open guard also locks the order row, so a concurrent remove
        // or close waits for this item or refuses.
        if (m_server.execute(QStringLiteral("update PEDCOMPRAS set VL_TOT_PED = VL_TOT_PED + ? where COD_PED = ? "
                                            "and SIT_PED = ?"),
                             {QVariant::fromValue(value), item.order, OrderOpen}) != 1)
            refuseNotOpen(m_server, item.order);
        m_server.execute(
            QStringLiteral("insert into LISTAPEDCOMPRAS (NRCAD, NRPED, CODPROD, CODBARRASPROD, NMPROD, UN, "
                           "VLCTPROD, CODHIST, QTDPED, VLQTDPED, QTDFORN, PCT_DESC, VL_DESC, VLQTDFORN) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
            {*item.key, item.order, *item.product, product[0], product[1], product[2], QVariant::fromValue(cost),
             history, QVariant::fromValue(item.quantity.rounded(3)), QVariant::fromValue(value)});
        work.commit();
    });
    // The key is returned in both cases, whether this call saved the row or an earlier attempt had
    // already saved it.
    return *item.key;
}

void PurchaseOrders::removeItem(qint64 key)
{
    // The stored VLQTDPED is subtracted rather than recomputed, so the total goes back down by
    // exactly what addItem added.
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        data::Statement st(m_server.readTransaction(),
                           QStringLiteral("select NRPED, VLQTDPED from LISTAPEDCOMPRAS where NRCAD = ?"));
        st.bindAll({key});
        st.execute();
        if (!st.next())
            throw warning(QStringLiteral("Item não localizado!"));
        const qint64 order = st.value(0).toLongLong();
        const QVariant value = st.value(1);
        st.close();
        // The value is bound as read, with no conversion, so the subtraction uses the column's own
        // figure.
        if (m_server.execute(QStringLiteral("update PEDCOMPRAS set VL_TOT_PED = VL_TOT_PED - ? where COD_PED = ? "
                                            "and SIT_PED = ?"),
                             {value, order, OrderOpen}) != 1)
            refuseNotOpen(m_server, order);
        // Gone meanwhile (another terminal removed it): the total stays as it was.
        if (m_server.execute(QStringLiteral("delete from LISTAPEDCOMPRAS where NRCAD = ?"), {key}) != 1)
            throw warning(QStringLiteral("Item não localizado!"));
        // A throw above, including after the total was lowered, skips this commit.
        work.commit();
    });
}

std::optional<PurchaseOrder> PurchaseOrders::order(qint64 code) { return readOrder(m_server, code); }

// Every order code in ascending order; an empty table gives an empty list.
QList<qint64> PurchaseOrders::codes()
{
    QList<qint64> codes;
    data::Statement st(m_server.readTransaction(), QStringLiteral("select COD_PED from PEDCOMPRAS order by COD_PED"));
    st.execute();
    while (st.next())
        codes << st.value(0).toLongLong();
    return codes;
}

QString PurchaseOrders::supplierName(const QVariant& supplier)
{
    // With no matching supplier the query gives an invalid value, which turns into an empty name.
    return m_server.queryValue(QStringLiteral("select NMFANT from FORNECEDOR where CODFORN = ?"), {supplier})
        .toString()
        .trimmed();
}

QList<OrderItem> PurchaseOrders::items(qint64 order) { return readItems(m_server, order); }

QString orderReportRows()
{
    // The single placeholder takes the order code; the item columns come first, then the order's
    // columns, with items in NRCAD order.
    return QStringLiteral(
        "select i.*, p.COD_PED, p.DT_PED, p.PREV_ENTREGA, p.COD_FORN, p.NM_FORN, p.FORMA_PGTO, p.SIT_PED "
        "from LISTAPEDCOMPRAS i join PEDCOMPRAS p on p.COD_PED = i.NRPED where i.NRPED = ? "
        "order by i.NRCAD");
}

// Gives no order when no row matches; NULL or invalid dates become empty, and the text columns are
// trimmed.
std::optional<PurchaseOrder> readOrder(data::Connection& server, qint64 code)
{
    data::Statement st(
        server.readTransaction(),
        QStringLiteral("select COD_PED, DT_PED, PREV_ENTREGA, DT_ENTREGA, COD_FORN, NM_FORN, FORMA_PGTO, "
                       "TP_DOC, NR_DOC, SIT_PED, VL_TOT_PED, VL_TOT_QTD_FORN, NRAFCAIXA "
                       "from PEDCOMPRAS where COD_PED = ?"));
    st.bindAll({code});
    st.execute();
    if (!st.next())
        return std::nullopt;
    PurchaseOrder o;
    o.code = st.value(0).toLongLong();
    o.orderDate = optionalDate(st.value(1));
    o.expectedDelivery = optionalDate(st.value(2));
    o.deliveryDate = optionalDate(st.value(3));
    // A NULL supplier reads as 0, the same value a new input uses for none.
    o.supplier = st.value(4).toInt();
    o.supplierName = st.value(5).toString().trimmed();
    o.paymentForm = st.value(6).toString().trimmed();
    o.documentKind = st.value(7).toString().trimmed();
    o.documentNumber = st.value(8).toString().trimmed();
    o.state = st.value(9).toString().trimmed();
    o.total = data::moneyOf(st.value(10));
    o.deliveredTotal = data::moneyOf(st.value(11));
    o.shift = st.value(12).toLongLong();
    return o;
}

QList<OrderItem> readItems(data::Connection& server, qint64 order)
{
    // Items come in ascending NRCAD order; an order with no items gives an empty list.
    data::Statement st(
        server.readTransaction(),
        QStringLiteral("select NRCAD, NRPED, CODPROD, CODBARRASPROD, NMPROD, UN, VLCTPROD, QTDPED, VLQTDPED, "
                       "QTDFORN, PCT_DESC, VL_DESC, VLQTDFORN from LISTAPEDCOMPRAS where NRPED = ? "
                       "order by NRCAD"));
    st.bindAll({order});
    st.execute();
    QList<OrderItem> items;
    while (st.next()) {
        OrderItem i;
        i.key = st.value(0).toLongLong();
        i.order = st.value(1).toLongLong();
        i.product = st.value(2).toInt();
        i.barcode = st.value(3).toString().trimmed();
        // Unlike the other text fields, the name is kept untrimmed.
        i.name = st.value(4).toString();
        i.unit = st.value(5).toString().trimmed();
        i.cost = data::moneyOf(st.value(6));
        i.ordered = data::quantityOf(st.value(7));
        i.orderedValue = data::moneyOf(st.value(8));
        i.delivered = data::quantityOf(st.value(9));
        i.discountPercent = data::moneyOf(st.value(10));
        i.discount = data::moneyOf(st.value(11));
        i.deliveredValue = data::moneyOf(st.value(12));
        items.append(i);
    }
    return items;
}

} // namespace purchasing
