/*
 * Records consignments and their items. Each operation runs its writes in one unit of work, which
 * retryOnLockConflict may repeat. create draws the consignment code before the retry loop, and
 * addItem stores its item key in the caller's input, so an attempt that finds its row already
 * recorded stops instead of inserting twice. Items lower product stock as they are added and raise
 * it again when removed. finishRegistration sets CADFINALIZD and writes a Saída movement for each
 * item not yet on the stock trail, marking it REGNOESTQ 'Sim'. Updates carrying 'DTBAIXA is null'
 * refuse settled consignments while taking the open row.
 */
#include "purchasing/consignment_registry.h"

#include "core/money.h"
#include "core/ptbr.h"
#include "data/connection.h"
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

// The module whose rights create, change, remove and addItem require.
const QString Module = QStringLiteral("FConsig");

QVariant quantity(Quantity q) { return QVariant::fromValue(q); }
QVariant money(Money m) { return QVariant::fromValue(m); }

QTime wholeSeconds(const QTime& t) { return QTime(t.hour(), t.minute(), t.second()); }

// A zero customer, any type other than the internal one, or a missing or invalid date or due date
// all give the same warning, before anything touches the server.
void checkInput(const ConsignmentInput& in)
{
    if (in.customer == 0 || in.type != internalConsignment() || !in.date || !in.date->isValid() || !in.due ||
        !in.due->isValid())
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Campos em destaque obrigatórios!"));
}

// The product as an item copies it.
struct ProductRow {
    QString barcode;
    QString name;
    QString unit;
    QString reference;
    // VLVENDA, the unit price addItem multiplies by the quantity for the charged amount and copies
    // into the item.
    Money price;
    Quantity stock;
    QVariant history; // CODHIST, only for a product whose price follows its history
};

// Returns nothing when the product code has no row; CODHIST is kept only when TEMAJUSTE is 1, and
// otherwise the item's CODHIST is bound as NULL.
std::optional<ProductRow> productRow(data::Connection& c, int product)
{
    data::Statement st(c.readTransaction(),
                       QStringLiteral("select CODBARRAS, NMPROD, UNIDMED, REFERENCIA, VLVENDA, "
                                      "QTDESTATU, CODHIST, TEMAJUSTE from PRODUTO where CODPROD = ?"));
    st.bindAll({product});
    st.execute();
    if (!st.next())
        return std::nullopt;
    return ProductRow{st.value(0).toString().trimmed(),
                      st.value(1).toString(),
                      st.value(2).toString().trimmed(),
                      st.value(3).toString().trimmed(),
                      data::moneyOf(st.value(4)),
                      data::quantityOf(st.value(5)),
                      st.value(7).toInt() == 1 ? st.value(6) : QVariant()};
}

// The consignee's columns as a consignment copies them: CODCLI, NMCLI,
// ENDERECO, NUMERO, CEP, COMPL, BAIRRO, UF, CIDADE, TEL, CEL.
QVariantList customerRow(data::Connection& c, int customer)
{
    // Selects the columns in the same order as the CONSIG insert and update list them, so the row
    // can be concatenated straight into their bound values; an unknown customer is refused with a
    // warning.
    data::Statement st(c.readTransaction(),
                       QStringLiteral("select CODCLI, NMCLI, ENDERECO, NUMERO, CEP, COMPL, BAIRRO, UF, "
                                      "CIDADE, TEL, CEL from CLIENTE where CODCLI = ?"));
    st.bindAll({customer});
    st.execute();
    if (!st.next())
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Cliente não localizado!"));
    QVariantList row;
    // The 11 must match the select list above; adding a column means changing the query, this
    // count and both CONSIG statements together.
    for (int i = 0; i < 11; ++i)
        row << st.value(i);
    return row;
}

} // namespace

const QString& internalConsignment()
{
    // A function-local static, so every caller gets the same instance; checkInput compares the
    // input type against it.
    static const QString text = QStringLiteral("Interna");
    return text;
}

std::optional<QString> unavailableText(Quantity stock, Quantity requested)
{
    // When stock is below the request, the message reports what is available: stock 3 against 5
    // requested reports 3. The second message is reached only when stock covers the request yet is
    // zero or less, and positive stock that covers the request gives nothing.
    if (stock < requested)
        return QStringLiteral("Quantidade solicitada indisponível no estoque!\r\rQuantidade disponível: ") +
               core::ptbr::quantity(stock);
    if (stock <= Quantity())
        return QStringLiteral("Produto indisponível no estoque!");
    return std::nullopt;
}

// An empty Clock falls back to the current local date and time; every timestamp the registry
// writes comes from m_clock.
ConsignmentRegistry::ConsignmentRegistry(data::Connection& server, const platform::Session& session,
                                         platform::Rights& rights, Clock clock)
    : m_server(server), m_session(session), m_rights(rights),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

qint64 ConsignmentRegistry::create(const ConsignmentInput& in)
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    checkInput(in);
    // Drawn outside the retry loop so every attempt uses the same code; the existence check inside
    // then turns a repeat after an already-committed attempt into a no-op.
    const qint64 code = m_server.nextKey(QStringLiteral("CONSIG"));
    // Taken once so a retried attempt writes the same HRCAD.
    const QTime time = wholeSeconds(m_clock().time());
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        if (m_server.queryValue(QStringLiteral("select 1 from CONSIG where CODCAD = ?"), {code}).isValid())
            return; // an earlier attempt recorded it
        // Read inside the unit of work; a missing customer throws before the insert and nothing is
        // committed.
        const QVariantList customer = customerRow(m_server, in.customer);
        // The customer's 11 values, then code, date, time, login cut to 15 characters, due date
        // and type fill the 17 placeholders; TPCLIENTE, VLCOBRADO 0 and CADFINALIZD 'Não' are
        // literals.
        m_server.execute(
            QStringLiteral("insert into CONSIG (CODCLI, NMCLI, ENDERECO, NUMERO, CEP, COMPL, BAIRRO, UF, "
                           "CIDADE, TEL, CEL, CODCAD, TPCLIENTE, VLCOBRADO, DTCAD, HRCAD, USUARIO, VENCIMENTO, "
                           "TPCONSIG, CADFINALIZD) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Cliente', 0, ?, ?, ?, ?, ?, 'Não')"),
            customer + QVariantList{code, *in.date, time, m_session.login().left(15), *in.due, in.type});
        work.commit();
    });
    return code;
}

void ConsignmentRegistry::change(qint64 consignment, const ConsignmentInput& in)
{
    platform::requireRight(m_rights, platform::RightKind::Change, Module);
    checkInput(in);
    const QTime time = wholeSeconds(m_clock().time());
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        const QVariantList customer = customerRow(m_server, in.customer);
        // Exactly one row must change. None means the consignment is gone or settled, and
        // refusalFor tells which. DTCAD and HRCAD are rewritten with the input date and the
        // current time.
        if (m_server.execute(
                QStringLiteral("update CONSIG set CODCLI = ?, NMCLI = ?, ENDERECO = ?, NUMERO = ?, CEP = ?, "
                               "COMPL = ?, BAIRRO = ?, UF = ?, CIDADE = ?, TEL = ?, CEL = ?, "
                               "TPCLIENTE = 'Cliente', DTCAD = ?, HRCAD = ?, USUARIO = ?, VENCIMENTO = ?, "
                               "TPCONSIG = ? where CODCAD = ? and DTBAIXA is null"),
                customer + QVariantList{*in.date, time, m_session.login().left(15), *in.due, in.type, consignment}) !=
            1)
            throw refusalFor(m_server, consignment);
        work.commit();
    });
}

void ConsignmentRegistry::remove(qint64 consignment)
{
    platform::requireRight(m_rights, platform::RightKind::Delete, Module);
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // Items go first, and any count, including zero, is accepted; product stock is left as it
        // is.
        m_server.execute(QStringLiteral("delete from ITENSCONSIG where CODCONSIG = ?"), {consignment});
        // No row deleted means the consignment does not exist; the throw comes before commit, so
        // the item deletion is not kept either.
        if (m_server.execute(QStringLiteral("delete from CONSIG where CODCAD = ?"), {consignment}) != 1)
            throw consignmentNotFound();
        work.commit();
    });
}

qint64 ConsignmentRegistry::addItem(ConsignmentItemInput& in)
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    // All three checks run before a key is drawn, so a refused input leaves in.key unset.
    if (in.consignment == 0)
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Selecione ou cadastre uma consignação antes de prosseguir!"));
    if (in.product == 0)
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Informe o produto!"));
    if (in.quantity <= Quantity())
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Informe a quantidade solicitada!"));
    // The key is drawn once and kept in the caller's input; calling again with the same input
    // after a lost commit answer finds the row below and returns the same key.
    if (!in.key)
        in.key = m_server.nextKey(QStringLiteral("ITENSCONSIG"));
    // One timestamp for all attempts, used for a movement written here.
    const QDateTime now = m_clock();
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        if (m_server.queryValue(QStringLiteral("select 1 from ITENSCONSIG where CODCAD = ?"), {*in.key}).isValid())
            return; // an earlier attempt recorded it
        const std::optional<ProductRow> p = productRow(m_server, in.product);
        if (!p)
            throw OperationError(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Produto não localizado!"));
        // Uses the product's current price; for example, 12.50 times a quantity of 3 charges
        // 37.50, and the same amount is added to the consignment total.
        const Money charged = p->price * in.quantity;
        // Locks the consignment while it is open, so a settlement waits.
        if (m_server.execute(QStringLiteral("update CONSIG set VLCOBRADO = coalesce(VLCOBRADO, 0) + ? "
                                            "where CODCAD = ? and DTBAIXA is null"),
                             {money(charged), in.consignment}) != 1)
            throw refusalFor(m_server, in.consignment);
        // The stock check and the decrement are one conditional statement. When it matches no row,
        // the warning re-reads the stock, counting a missing product as zero, and uses the plain
        // message if that re-read stock would now cover the request.
        if (m_server.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - ? "
                                            "where CODPROD = ? and QTDESTATU >= ?"),
                             {quantity(in.quantity), in.product, quantity(in.quantity)}) != 1)
            throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 unavailableText(stockOf(in.product).value_or(Quantity()), in.quantity)
                                     .value_or(QStringLiteral("Produto indisponível no estoque!")));
        // Read after the update above has matched this open consignment, so a row is expected and
        // next() is not checked.
        data::Statement head(m_server.readTransaction(),
                             QStringLiteral("select CADFINALIZD, VENCIMENTO from CONSIG where CODCAD = ?"));
        head.bindAll({in.consignment});
        head.execute();
        head.next();
        // On a consignment whose registration is already finished, the item is stored with
        // REGNOESTQ 'Sim' and its Saída is written now, because finishRegistration only writes
        // items still marked 'Não'.
        const bool finished = head.value(0).toString() == QLatin1String("Sim");
        // A blank barcode is stored as NULL, and name, unit and reference are cut to 70, 4 and 25
        // characters; the surcharge and discount columns start at zero.
        m_server.execute(
            QStringLiteral("insert into ITENSCONSIG (CODCAD, CODCONSIG, CODPROD, CODBARRAS, NMPROD, UN, "
                           "REFERENCIA, QTD, VLVENDA, VLCOBRADO, CODHIST, PCTACRES, VLUNITACRES, VLTOTACRES, "
                           "PCTDESC, VLUNITDESC, VLTOTDESC, REGNOESTQ) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?)"),
            {*in.key, in.consignment, in.product, p->barcode.isEmpty() ? QVariant() : QVariant(p->barcode),
             p->name.left(70), p->unit.left(4), p->reference.left(25), quantity(in.quantity), money(p->price),
             money(charged), p->history, finished ? QStringLiteral("Sim") : QStringLiteral("Não")});
        if (finished)
            writeMovement(m_server,
                          {in.consignment, in.product, p->barcode, p->name, QStringLiteral("Saída"), in.quantity,
                           leavingRemarks(head.value(1).toDate())},
                          now.date(), wholeSeconds(now.time()));
        work.commit();
    });
    return *in.key;
}

void ConsignmentRegistry::removeItem(qint64 item)
{
    const QDateTime now = m_clock();
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // Reads the item first to get its consignment, product, quantity, charged amount and
        // whether its leaving is on the stock trail.
        data::Statement st(m_server.readTransaction(),
                           QStringLiteral("select CODCONSIG, CODPROD, CODBARRAS, NMPROD, QTD, VLCOBRADO, REGNOESTQ "
                                          "from ITENSCONSIG where CODCAD = ?"));
        st.bindAll({item});
        st.execute();
        if (!st.next())
            throw OperationError(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Item não localizado!"));
        const qint64 consignment = st.value(0).toLongLong();
        const int product = st.value(1).toInt();
        const Quantity q = data::quantityOf(st.value(4));
        // Subtracts the item's stored VLCOBRADO rather than recomputing it from the current price,
        // so the total drops by exactly what addItem added.
        if (m_server.execute(QStringLiteral("update CONSIG set VLCOBRADO = coalesce(VLCOBRADO, 0) - ? "
                                            "where CODCAD = ? and DTBAIXA is null"),
                             {money(data::moneyOf(st.value(5))), consignment}) != 1)
            throw refusalFor(m_server, consignment);
        // A row that vanished since the read throws before commit, so the total change above is
        // not kept.
        if (m_server.execute(QStringLiteral("delete from ITENSCONSIG where CODCAD = ?"), {item}) != 1)
            throw OperationError(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Item não localizado!"));
        // Stock returns whether or not the leaving was recorded, since addItem lowered it when the
        // item was inserted.
        m_server.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU + ? where CODPROD = ?"),
                         {quantity(q), product});
        // Only items whose Saída was written get the matching Entrada, so the stock trail stays
        // balanced.
        if (st.value(6).toString() == QLatin1String("Sim"))
            writeMovement(m_server,
                          {consignment, product, st.value(2).toString(), st.value(3).toString(),
                           QStringLiteral("Entrada"), q, QStringLiteral("Cancelamento de Item")},
                          now.date(), wholeSeconds(now.time()));
        work.commit();
    });
}

void ConsignmentRegistry::finishRegistration(qint64 consignment)
{
    const QDateTime now = m_clock();
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // Reading VENCIMENTO both proves the consignment exists and gives the due date for the
        // Saída remarks.
        const QVariant due =
            m_server.queryValue(QStringLiteral("select VENCIMENTO from CONSIG where CODCAD = ?"), {consignment});
        if (!due.isValid())
            throw consignmentNotFound();
        if (!m_server.queryValue(QStringLiteral("select first 1 1 from ITENSCONSIG where CODCONSIG = ?"), {consignment})
                 .isValid())
            throw OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                 QStringLiteral("Não é possível finalizar uma consignação sem itens adicionados!"));
        // Only a 'Não' registration is switched to 'Sim'; when no row changes, the attempt returns
        // before any movement is written and without committing.
        if (m_server.execute(
                QStringLiteral("update CONSIG set CADFINALIZD = 'Sim' where CODCAD = ? and CADFINALIZD = 'Não'"),
                {consignment}) != 1)
            return; // finished already
        // Picks items not yet on the trail whose product is still registered, in item-key order,
        // so movements follow the order the items were entered.
        data::Statement items(
            m_server.readTransaction(),
            QStringLiteral("select i.CODCAD, i.CODPROD, i.CODBARRAS, i.NMPROD, i.QTD from ITENSCONSIG i "
                           "where i.CODCONSIG = ? and i.REGNOESTQ = 'Não' "
                           "and exists (select 1 from PRODUTO p where p.CODPROD = i.CODPROD) "
                           "order by i.CODCAD"));
        items.bindAll({consignment});
        items.execute();
        // The result set is read to its end before any update runs; keys and leaving are filled
        // together, so index n names the same item in both lists.
        QList<ConsignmentMovement> leaving;
        QVariantList keys;
        while (items.next()) {
            keys << items.value(0);
            leaving.append({consignment, items.value(1).toInt(), items.value(2).toString(), items.value(3).toString(),
                            QStringLiteral("Saída"), data::quantityOf(items.value(4)), leavingRemarks(due.toDate())});
        }
        for (qsizetype n = 0; n < keys.size(); ++n) {
            // Marking each item 'Sim' along with its movement means a later removeItem writes the
            // matching Entrada for it.
            m_server.execute(QStringLiteral("update ITENSCONSIG set REGNOESTQ = 'Sim' where CODCAD = ?"), {keys[n]});
            writeMovement(m_server, leaving[n], now.date(), wholeSeconds(now.time()));
        }
        work.commit();
    });
}

std::optional<Quantity> ConsignmentRegistry::stockOf(int product)
{
    // No product row gives nothing; addItem also calls this inside its unit of work for the stock
    // warning.
    const QVariant v =
        m_server.queryValue(QStringLiteral("select QTDESTATU from PRODUTO where CODPROD = ?"), {product});
    if (!v.isValid())
        return std::nullopt;
    return data::quantityOf(v);
}

} // namespace purchasing
