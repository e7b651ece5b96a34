/*
 * Keeps pre-sales on the server's PREVENDA table, one row per item, through PreSales. Numbers come
 * from a server generator, and items are built from a typed entry or the product search and
 * checked against stock. confirm then writes each item as a row under a lock on the pre-sale's
 * existing rows. holdOpen is the gate every change passes: inside the caller's transaction it
 * locks the rows and refuses a closed pre-sale or one loaded into a sale. Each writing method runs
 * its own UnitOfWork inside retryOnLockConflict, except setTerms, which joins a transaction
 * already open on the connection.
 */
#include "returns/presale.h"

#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "pos/entry_pair.h"
#include "pos/presale_discount.h"
#include "pos/sale_payment.h"

namespace returns {

namespace {

using core::Money;
using core::Quantity;
using platform::MessageIcon;

platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}
platform::OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// Amounts are rounded to two decimals before they are bound, so sums read back by totals add
// rounded values.
QVariant money(Money m) { return QVariant::fromValue(m.roundedTo2()); }
// An empty text is written as NULL rather than as an empty string; any other text is cut to the
// column width, so a 30-character group name with width 20 is stored as its first 20 characters.
QVariant textOrNull(const QString& text, int width) { return text.isEmpty() ? QVariant() : QVariant(text.left(width)); }
// A NULL sum, as for a pre-sale with no rows, reads as zero instead of failing the conversion.
Money moneyOf(const data::Statement& st, int i) { return st.isNull(i) ? Money() : st.value(i).value<Money>(); }

const QString ScreenName = QStringLiteral("FCadPreVenda");

const QString Shortage = QStringLiteral("Este item não possui quantidade suficiente no estoque!\r\r");

platform::OperationError shortage(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Estoque insuficiente"), text};
}

QString quantityLines(const PreSaleItem& item)
{
    return QStringLiteral("Quantidade atual no estoque: ") + pos::shortQuantityText(item.product.stock) +
           QStringLiteral("\r") + QStringLiteral("Quantidade solicitada: ") + pos::shortQuantityText(item.quantity);
}

} // namespace

// The list is built once, on the first call, from the pos payment kinds in their enum order; that
// order matters because preSaleNeedsCustomer picks kinds by position.
const QStringList& preSalePaymentKinds()
{
    // The texts a sale keeps in TPPGTO, so the checkout reads them back.
    static const QStringList kinds = [] {
        QStringList k;
        for (int i = 0; i < pos::PaymentKindCount; ++i)
            k << pos::paymentKindText(pos::PaymentKind(i));
        return k;
    }();
    return kinds;
}

QString preSaleRowsStatement() { return QStringLiteral("select * from PREVENDA where NRPREVENDA = ? order by NRCAD"); }

// Compares by position with the first two entries of preSalePaymentKinds, so reordering the pos
// payment kinds changes which kinds demand a customer.
bool preSaleNeedsCustomer(const QString& paymentKind)
{
    return paymentKind == preSalePaymentKinds()[0] || paymentKind == preSalePaymentKinds()[1];
}

PreSales::PreSales(data::Connection& server, const platform::Session& session, platform::Rights& rights, Clock clock)
    : m_server(server), m_session(session), m_rights(rights), m_clock(std::move(clock))
{
}

qint32 PreSales::newNumber()
{
    // The right is checked before the generator is drawn, so a refused operator uses up no number.
    platform::requireRight(m_rights, platform::RightKind::Insert, ScreenName);
    const qint32 number = qint32(m_server.nextKey(QStringLiteral("NRPREVENDA")));
    // The counter row keeps the last number issued for whoever reads it.
    data::retryOnLockConflict([&] {
        return m_server.execute(QStringLiteral("update NRPREVENDA set NRPREVENDA = ? where NRPREVENDA < ?"),
                                {number, number});
    });
    return number;
}

std::optional<PreSaleItem> PreSales::itemFromEntry(const QString& entry, pos::LookupKey key, pos::PriceTable table)
{
    // An empty entry gives nothing; any other unparsed result, a bad quantity or an unknown code
    // throws, so a returned item always has a found product and a parsed quantity.
    const pos::EntryPair pair = pos::parseEntryPair(entry);
    if (pair.result == pos::EntryResult::Empty)
        return std::nullopt;
    if (pair.result != pos::EntryResult::Valid)
        throw pos::entryPairError(pair.result);
    const std::optional<Quantity> quantity = pos::parseSaleQuantity(pair.quantityText);
    if (!quantity)
        throw pos::invalidQuantityError();
    const std::optional<pos::SaleProduct> product = pos::findSaleProduct(m_server, key, pair.codeText);
    if (!product)
        throw error(QStringLiteral("Item não localizado!"));
    // The price is fixed from the chosen table at entry time; fromSearch is false, so confirm
    // stores no CODHIST for this item.
    const PreSaleItem item{*product, *quantity, product->price(table), false};
    // The unit test runs before the stock test, so its message is the one shown when both would
    // fail.
    pos::checkQuantityForUnit(*product, item.quantity);
    // Stock is only compared, never reserved: stock 3 with quantity 5 throws with both numbers in
    // the message, while a quantity equal to the stock passes.
    if (product->stock < item.quantity)
        throw shortage(Shortage + product->barcode + QLatin1Char('-') + product->name + QStringLiteral("\r\r") +
                       quantityLines(item));
    return item;
}

std::optional<PreSaleItem> PreSales::itemFromSearch(int productCode, pos::PriceTable table)
{
    // The lookup is by registry code; the quantity stays empty until typed and is then tested by
    // checkQuantity.
    const std::optional<pos::SaleProduct> product =
        pos::findSaleProduct(m_server, pos::LookupKey::RegistryCode, QString::number(productCode));
    if (!product)
        return std::nullopt;
    return PreSaleItem{*product, Quantity(), product->price(table), true};
}

void PreSales::checkQuantity(const PreSaleItem& item) const
{
    pos::checkQuantityForUnit(item.product, item.quantity);
    // The same stock rule as itemFromEntry, but the message carries no barcode or name.
    if (item.product.stock < item.quantity)
        throw shortage(Shortage + quantityLines(item));
}

int PreSales::holdOpen(qint32 number, bool closedAllowed)
{
    // Must run inside a transaction, because the lock lasts until it ends. A number with no rows
    // yet returns 0 and is never refused, which is how confirm adds a pre-sale's first item.
    data::Statement st(m_server.readTransaction(),
                       QStringLiteral("select SITUACAO, NRVENDA_ANDAMENTO from PREVENDA where NRPREVENDA = ? "
                                      "for update with lock"));
    st.bind(0, number);
    st.execute();
    int rows = 0;
    bool closed = false;
    bool taken = false;
    // One row not ABERTA marks the whole pre-sale closed, and one row with NRVENDA_ANDAMENTO set
    // marks it taken; a taken pre-sale is refused even when closed ones are allowed.
    while (st.next()) {
        ++rows;
        closed = closed || st.value(0).toString().trimmed() != QLatin1String("ABERTA");
        taken = taken || !st.isNull(1);
    }
    if (closed && !closedAllowed)
        throw warning(QStringLiteral("Não é permitida a alteração de pré-vendas fechadas!"));
    if (taken)
        throw pos::preSaleInSale(number);
    return rows;
}

qint64 PreSales::confirm(qint32 number, const PreSaleCustomer& customer, const QString& paymentKind,
                         const PreSaleItem& item, bool changing)
{
    // All checks run before any database work, in the screen's order: right, customer, payment
    // kind, product, quantity.
    platform::requireRight(m_rights, changing ? platform::RightKind::Change : platform::RightKind::Insert, ScreenName);
    if (customer.code <= 0 && preSaleNeedsCustomer(paymentKind))
        throw warning(QStringLiteral("Cliente não informado!"));
    if (paymentKind.isEmpty())
        throw warning(QStringLiteral("Informe a forma de pagamento!"));
    if (item.product.code <= 0)
        throw warning(QStringLiteral("Produto não informado!"));
    if (item.quantity.units() <= 0)
        throw warning(QStringLiteral("Quantidade não informada!"));
    const pos::SaleProduct& p = item.product;
    const QDateTime now = m_clock();
    // A lock conflict reruns the whole block, so each attempt draws its own row key; holdOpen
    // locks the existing rows so nothing can close or load the pre-sale between the check and the
    // insert.
    return data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        holdOpen(number, false);
        const qint64 row = m_server.nextKey(QStringLiteral("PREVENDA"));
        const Money subtotal = item.subtotal();
        // A new row starts with no surcharge or discount (the six zero columns), and
        // VLTOTALCOBRADO repeats the subtotal: price 2.50 times quantity 3 stores 7.50 in both.
        m_server.execute(
            QStringLiteral(
                "insert into PREVENDA (NRCAD, NRPREVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, "
                "CODFABR, NMFABR, QTD, VLPROD, SUBTOTAL, VLUNITACRES, VLTOTACRES, PCTACRES, VLUNITDESC, VLTOTDESC, "
                "PCTDESC, VLTOTALCOBRADO, TPPGTO, CODCLI, NMCLI, CODBARCLI, DTCAD, HRCAD, USUARIO, SITUACAO, "
                "CODHIST) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, "
                "'ABERTA', ?)"),
            {row,
             number,
             textOrNull(p.barcode, 25),
             p.code,
             p.name.left(70),
             p.unit.left(4),
             p.groupCode,
             textOrNull(p.groupName, 20),
             p.makerCode,
             textOrNull(p.makerName, 30),
             QVariant::fromValue(item.quantity),
             money(item.price),
             money(subtotal),
             money(subtotal),
             paymentKind.left(35),
             customer.code > 0 ? QVariant(customer.code) : QVariant(),
             textOrNull(customer.name, 50),
             textOrNull(customer.barcode, 25),
             now.date(),
             now.time(),
             m_session.login().left(15),
             item.fromSearch ? p.historyCode : QVariant()});
        // setTerms finds this unit of work active and joins it, so the new row and the rewritten
        // terms commit or fail together.
        if (changing)
            setTerms(number, customer, paymentKind);
        work.commit();
        return row;
    });
}

void PreSales::setTerms(qint32 number, const PreSaleCustomer& customer, const QString& paymentKind)
{
    platform::requireRight(m_rights, platform::RightKind::Change, ScreenName);
    // Opens its own transaction only when none is active; when confirm calls it, the commit is
    // left to confirm.
    std::optional<data::UnitOfWork> work;
    if (!m_server.activeWork())
        work.emplace(m_server);
    holdOpen(number, false);
    m_server.execute(
        QStringLiteral("update PREVENDA set CODCLI = ?, NMCLI = ?, CODBARCLI = ?, TPPGTO = ? where NRPREVENDA = ?"),
        {customer.code > 0 ? QVariant(customer.code) : QVariant(), textOrNull(customer.name, 50),
         textOrNull(customer.barcode, 25), paymentKind.left(35), number});
    if (work)
        work->commit();
}

PreSaleTotals PreSales::removeItem(qint32 number, qint64 row)
{
    return data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // The count is taken before the delete: a pre-sale of two rows may lose one, but the only
        // row of a pre-sale is refused.
        if (holdOpen(number, false) <= 1)
            throw warning(
                QStringLiteral("A pré-venda precisa de ao menos um item: para retirar o último, exclua a pré-venda."));
        // A row key that is not in this pre-sale deletes nothing and is refused rather than
        // ignored.
        if (m_server.execute(QStringLiteral("delete from PREVENDA where NRCAD = ? and NRPREVENDA = ?"),
                             {row, number}) != 1)
            throw error(QStringLiteral("Nenhum registro selecionado!"));
        // The first remaining row's percentage (lowest NRCAD) is applied again to what is left, or
        // zero when none is read; the totals are then read in the same transaction, so they
        // already include the new discounts.
        const QVariant percent = m_server.queryValue(
            QStringLiteral("select first 1 PCTDESC from PREVENDA where NRPREVENDA = ? order by NRCAD"), {number});
        pos::PreSaleDiscount(m_server).apply(number, pos::DiscountUnit::Percentage,
                                             percent.isValid() ? percent.value<Money>() : Money());
        const PreSaleTotals t = totals(number);
        work.commit();
        return t;
    });
}

// Also what cancelling a new pre-sale does, under the insert right it was
// started with.
void PreSales::remove(qint32 number, platform::RightKind right)
{
    platform::requireRight(m_rights, right, ScreenName);
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // Closed pre-sales are allowed here, but one loaded into a sale is still refused; a number
        // with no rows deletes nothing and passes.
        holdOpen(number, true);
        m_server.execute(QStringLiteral("delete from PREVENDA where NRPREVENDA = ?"), {number});
        work.commit();
    });
}

PreSaleTotals PreSales::totals(qint32 number)
{
    PreSaleTotals t;
    {
        // With no rows each sum is NULL and reads as zero, and percent is zero too.
        data::Statement st(m_server.readTransaction(),
                           QStringLiteral("select sum(SUBTOTAL), sum(VLTOTDESC), sum(VLTOTALCOBRADO) from PREVENDA "
                                          "where NRPREVENDA = ?"));
        st.bind(0, number);
        st.execute();
        if (st.next()) {
            t.subtotal = moneyOf(st, 0);
            t.discount = moneyOf(st, 1);
            t.total = moneyOf(st, 2);
        }
    }
    const QVariant percent = m_server.queryValue(
        QStringLiteral("select first 1 PCTDESC from PREVENDA where NRPREVENDA = ? order by NRCAD"), {number});
    t.percent = percent.isValid() ? percent.value<Money>() : Money();
    return t;
}

std::optional<qint32> PreSales::numberOfRow(qint64 row)
{
    const QVariant number =
        m_server.queryValue(QStringLiteral("select NRPREVENDA from PREVENDA where NRCAD = ?"), {row});
    if (!number.isValid())
        return std::nullopt;
    return number.toInt();
}

} // namespace returns
