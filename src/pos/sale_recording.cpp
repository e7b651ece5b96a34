#include "pos/sale_recording.h"

#include "cash/cash_register_status.h"
#include "cash/shift_guard.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "pos/sale_databases.h"
#include "shop/bank_balance.h"
#include "stock/price_history.h"

#include <QHash>

#include <iterator>

namespace pos {

namespace {

using core::Money;
using core::Quantity;
using data::Role;

const QString CreditDescription = QStringLiteral("VENDA CREDIÁRIO");
const QString CardDescription = QStringLiteral("VENDA CARTÃO");
const QString DebitDescription = QStringLiteral("VENDA CARTÃO DÉBITO");
const QString PixDescription = QStringLiteral("VENDA PIX");
const QString SaleDocument = QStringLiteral("Nº da Venda");

QVariant money(Money m) { return QVariant::fromValue(m.roundedTo2()); }
QVariant quantity(Quantity q) { return QVariant::fromValue(q); }
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); }
Money moneyOf(const data::Statement& st, int i) { return st.isNull(i) ? Money() : st.value(i).value<Money>(); }

platform::OperationError error(const QString& text)
{
    return {platform::MessageIcon::Error, QStringLiteral("Erro"), text};
}
platform::OperationError warning(const QString& text)
{
    return {platform::MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

// The item columns VENDAS copies from VENDASTMP, in this order, with their
// types.
struct Column {
    const char* name;
    const char* type;
};
const Column ItemColumns[] = {
    {"NRVENDA", "integer"},
    {"CODBARRAS", "varchar(25)"},
    {"CODPROD", "integer"},
    {"NMPROD", "varchar(70)"},
    {"UNIDMED", "varchar(4)"},
    {"CODGRUPO", "integer"},
    {"NMGRUPO", "varchar(20)"},
    {"CODFABR", "integer"},
    {"NMFABR", "varchar(30)"},
    {"QTD", "numeric(18,3)"},
    {"VLPROD", "numeric(18,2)"},
    {"VLSUBTOTAL", "numeric(18,2)"},
    {"VL_UNIT_ACRES", "numeric(18,2)"},
    {"VL_TOT_ACRES", "numeric(18,2)"},
    {"PCT_ACRES", "numeric(18,2)"},
    {"VL_UNIT_DESC", "numeric(18,2)"},
    {"VL_TOT_DESC", "numeric(18,2)"},
    {"PCTDESC", "numeric(18,2)"},
    {"VLTOTALCOBRADO", "numeric(18,2)"},
    {"CODHIST", "integer"},
    {"DTCAD", "date"},
    {"HRCAD", "time"},
    {"USUARIO", "varchar(15)"},
};
constexpr int ItemColumnCount = int(std::size(ItemColumns));
// The payment columns each VENDAS row repeats.
const Column PaymentColumns[] = {
    {"TPPGTO", "varchar(35)"},          {"NRAFCAIXA", "integer"},        {"VLPGDIN", "numeric(18,2)"},
    {"VLPGCREDIARIO", "numeric(18,2)"}, {"VLPGCARTAO", "numeric(18,2)"}, {"VLPGCARTAODEB", "numeric(18,2)"},
    {"VLPGPIX", "numeric(18,2)"},
};

QString itemColumnList()
{
    QStringList names;
    for (const Column& c : ItemColumns)
        names << QLatin1String(c.name);
    return names.join(QStringLiteral(", "));
}

int columnIndex(const char* name)
{
    for (int i = 0; i < ItemColumnCount; ++i)
        if (qstrcmp(ItemColumns[i].name, name) == 0)
            return i;
    return -1;
}

// The terminal that recorded the row.
const Column TerminalColumn{"NRMAQ", "integer"};

// Written on an offline terminal's VENDAS rows for the hand-back to the
// server: where each item's stock was reserved (from its VENDASTMP row).
const Column OriginColumns[] = {
    {"RESERVA_ESTQ", "char(1)"},
    {"ID_RESERVA", "integer"},
};

// One item's VENDAS row and its product's statistics in one statement (one
// round trip to a server): the row's key, the item and payment columns (and
// the origin columns on an offline terminal), then the statistics'
// increments (quantity, value, discount, surcharge, profit).
QString itemStatement(bool profit, bool origin)
{
    QStringList params{QStringLiteral("P_NRCAD integer = ?")};
    QStringList names{QStringLiteral("NRCAD")};
    QStringList values{QStringLiteral(":P_NRCAD")};
    const auto add = [&](const Column& c) {
        params << QStringLiteral("P_%1 %2 = ?").arg(QLatin1String(c.name), QLatin1String(c.type));
        names << QLatin1String(c.name);
        values << QStringLiteral(":P_%1").arg(QLatin1String(c.name));
    };
    for (const Column& c : ItemColumns)
        add(c);
    for (const Column& c : PaymentColumns)
        add(c);
    add(TerminalColumn);
    if (origin)
        for (const Column& c : OriginColumns)
            add(c);
    params << QStringLiteral("D_QTD numeric(18,3) = ?") << QStringLiteral("D_VALOR numeric(18,2) = ?")
           << QStringLiteral("D_DESC numeric(18,2) = ?") << QStringLiteral("D_ACRES numeric(18,2) = ?")
           << QStringLiteral("D_LUCRO numeric(18,2) = ?");
    return QStringLiteral(
               "execute block (%1) as begin insert into VENDAS (%2) values (%3); "
               "update PRODUTO set QTDVENDIDA = QTDVENDIDA + :D_QTD, VLVZSVENDIDO = VLVZSVENDIDO + :D_VALOR, "
               "SOMADESCAPLIC = SOMADESCAPLIC + :D_DESC, SOMAACRESAPLIC = SOMAACRESAPLIC + :D_ACRES%4 "
               "where CODPROD = :P_CODPROD; end")
        .arg(params.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
             profit ? QStringLiteral(", VLLUCROVENDIDO = VLLUCROVENDIDO + :D_LUCRO") : QString());
}

struct Item {
    QVariantList values; // ItemColumns
    qint64 row = 0;
    int productCode = 0;
    QString name;
    Quantity quantity;
    Money total;
    Money totalDiscount;
    Money totalSurcharge;
    bool heldOnServer = false; // its stock is held under an entry of RESERVAS_ESTQ
    qint64 reservation = 0;
    QVariant reservedIn;    // RESERVA_ESTQ as the row holds it
    QVariant reservationId; // ID_RESERVA as the row holds it
    bool sent = false;      // marked before booking on the other database
};

QList<Item> readItems(data::Connection& local, qint32 number)
{
    QList<Item> items;
    data::Statement st(local.readTransaction(),
                       QStringLiteral("select %1, NRCAD, RESERVA_ESTQ, ID_RESERVA, GRAVANDO from VENDASTMP "
                                      "where NRVENDA = ? order by NRCAD")
                           .arg(itemColumnList()));
    st.bind(0, number);
    st.execute();
    const int n = ItemColumnCount;
    while (st.next()) {
        Item i;
        for (int c = 0; c < n; ++c)
            i.values.append(st.value(c));
        i.row = st.value(n).toLongLong();
        i.productCode = st.value(columnIndex("CODPROD")).toInt();
        i.name = st.value(columnIndex("NMPROD")).toString();
        i.quantity = st.value(columnIndex("QTD")).value<Quantity>();
        i.total = moneyOf(st, columnIndex("VLTOTALCOBRADO"));
        i.totalDiscount = moneyOf(st, columnIndex("VL_TOT_DESC"));
        i.totalSurcharge = moneyOf(st, columnIndex("VL_TOT_ACRES"));
        i.heldOnServer = st.value(n + 1).toString().trimmed() == QLatin1String("S") && !st.isNull(n + 2);
        i.reservation = st.value(n + 2).toLongLong();
        i.reservedIn = st.isNull(n + 1) ? QVariant() : QVariant(st.value(n + 1).toString().trimmed());
        i.reservationId = st.isNull(n + 2) ? QVariant() : QVariant(i.reservation);
        i.sent = st.value(n + 3).toString().trimmed() == QLatin1String("S");
        items.append(i);
    }
    return items;
}

// Whether sale `number` of terminal `machine` is in VENDAS. Rows of the same
// number recorded by another terminal are another sale: refused, never taken
// for this one (its items would be dropped as recorded). Rows without a
// terminal, or a terminal without a number, cannot tell and count as recorded.
bool recordedIn(data::Connection& c, qint32 number, int machine)
{
    data::Statement st(
        c.readTransaction(),
        QStringLiteral("select count(*), max(case when NRMAQ is null or NRMAQ = ? or ? = 0 then 1 else 0 end) "
                       "from VENDAS where NRVENDA = ?"));
    st.bindAll({machine, machine, number});
    st.execute();
    st.next();
    if (st.value(0).toInt() == 0)
        return false;
    if (st.value(1).toInt() == 1)
        return true;
    throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                   QStringLiteral("O nº de venda %1 já foi usado por outro terminal.\r\n"
                                                  "Cancele esta venda e registre os itens em uma nova venda.")
                                       .arg(number));
}

void removeItems(data::Connection& local, qint32 number)
{
    local.execute(QStringLiteral("delete from VENDASTMP where NRVENDA = ?"), {number});
}

// Keys for `count` new rows, drawn at once.
qint64 firstKey(data::Connection& c, const QString& generator, int count)
{
    const qint64 last =
        c.queryValue(QStringLiteral("select gen_id(%1, %2) from RDB$DATABASE").arg(generator).arg(count)).toLongLong();
    return last - count + 1;
}

struct Booking {
    data::Connection& sales;
    bool onServer; // else the terminal's own database, where the items are
    const platform::Session& session;
    cash::CashRegisterStatus& cash;
    QDateTime now;
};

// Gives back what the sale's entries in RESERVAS_ESTQ hold beyond its items
// and ends them: the stock they hold now belongs to the sale.
void endReservations(data::Connection& server, int machine, qint32 number, const QList<Item>& items)
{
    struct Entry {
        int productCode = 0;
        Quantity held;
    };
    QHash<qint64, Entry> entries;
    {
        data::Statement st(
            server.readTransaction(),
            QStringLiteral("select ID_RESERVA, CODPROD, QTD from RESERVAS_ESTQ where NRMAQ = ? and NRVENDA = ?"));
        st.bindAll({machine, number});
        st.execute();
        while (st.next())
            entries.insert(st.value(0).toLongLong(), {st.value(1).toInt(), st.value(2).value<Quantity>()});
    }
    QHash<qint64, Quantity> kept;
    for (const Item& i : items) {
        if (!i.heldOnServer)
            continue;
        // Its removal gave the stock back; only the row was left behind.
        if (!entries.contains(i.reservation))
            throw error(QStringLiteral("O item \"%1\" já foi excluído da venda nº %2, mas continua na lista.\r\n"
                                       "Feche a finalização e abra a venda novamente para conferir os itens.")
                            .arg(i.name)
                            .arg(number));
        kept[i.reservation] += i.quantity;
    }
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const Quantity extra = it.value().held - kept.value(it.key());
        if (extra > Quantity())
            server.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU + ? where CODPROD = ?"),
                           {quantity(extra), it.value().productCode});
    }
    if (!entries.isEmpty())
        server.execute(QStringLiteral("delete from RESERVAS_ESTQ where NRMAQ = ? and NRVENDA = ?"), {machine, number});
}

// Closes the pre-sale the sale was loaded from: it must still be taken by
// this terminal's sale.
void closePreSale(data::Connection& server, qint32 preSale, qint32 number, int machine)
{
    if (server.execute(QStringLiteral("update PREVENDA set SITUACAO = 'FECHADA', NRDAVENDA = ? "
                                      "where NRPREVENDA = ? and SITUACAO = 'ABERTA' and NRMAQ_VENDA = ? "
                                      "and NRVENDA_ANDAMENTO = ?"),
                       {number, preSale, machine, number}) > 0)
        return;
    const QVariant other = server.queryValue(
        QStringLiteral("select first 1 NRDAVENDA from PREVENDA where NRPREVENDA = ? and SITUACAO = 'FECHADA'"),
        {preSale});
    if (other.isValid())
        throw warning(
            QStringLiteral("A pré-venda nº %1 já foi fechada pela venda nº %2!").arg(preSale).arg(other.toInt()));
    throw warning(QStringLiteral("A pré-venda nº %1 não está mais carregada nesta venda.\r\n"
                                 "Cancele a venda e carregue a pré-venda novamente.")
                      .arg(preSale));
}

// Everything the sale writes to the sales database, in one transaction.
// Returns false, writing nothing, when the sale is recorded already; `fresh`
// tells whether it was found not recorded before this attempt wrote.
bool book(const Booking& b, const FinishedSale& sale, const QList<Item>& items, bool& fresh)
{
    const SalePayment& p = sale.payment;
    data::Connection& c = b.sales;
    data::UnitOfWork work(c);
    fresh = false;
    // Recorded already (the answer to its commit was lost on its way back).
    if (recordedIn(c, sale.number, b.session.machineNumber().toInt()))
        return false;
    fresh = true;
    qint64 shift = 0;
    if (b.onServer) {
        shift = cash::ShiftGuard(c, b.cash).hold();
    } else {
        shift = sale.shift != 0 ? sale.shift : b.cash.currentShift();
        if (shift == 0)
            throw warning(QStringLiteral("Nenhum turno está aberto neste caixa."));
    }

    const QDate today = b.now.date();
    const QTime time = b.now.time();
    const QString user = b.session.login().left(15);
    const QString document = QString::number(sale.number);

    if (takesCash(p.kind))
        c.execute(
            QStringLiteral(
                "insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, HRCAD, "
                "USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (?, 'Entrada', ?, 'VENDA A VISTA', ?, ?, ?, ?, ?, ?, ?)"),
            {c.nextKey(QStringLiteral("CAIXA")), money(p.split.cash), SaleDocument, document, today, time, user, shift,
             b.session.cashRegisterName().left(15)});

    // Receivables; returns what they add to the customer's used credit.
    const auto receivables = [&](const PaymentPlan& plan, const QString& description, const CardPayment* card) {
        const qint64 first = firstKey(c, QStringLiteral("CAR"), plan.count());
        data::Statement st(
            c.readTransaction(),
            QStringLiteral("insert into CAR (CODCAR, PARCELADO, NRPARC, QTDPARC, VLCAR, PCTDESC, VLDESC, PCTACRES, "
                           "VLACRES, VLCOBRADO, VLPG, SLDDEV, DESCRCAR, TPDOC, NRDOC, CODCLI, NMCLI, SITCAR, DTVENC, "
                           "OBS, DTCAD, HRCAD, USUARIO, NRAFCAIXA, CODBANDCARTAO, NMBANDCARTAO, NRCARTAOCREDITO, "
                           "NROPERACARTAO) values (?, ?, ?, ?, ?, 0, 0, 0, 0, ?, 0, ?, ?, ?, ?, ?, ?, 'ABERTA', ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?)"));
        const bool customer = p.customer.identified();
        int k = 0;
        for (const Instalment& i : plan.instalments()) {
            st.bindAll({first + k++,
                        plan.split() ? QStringLiteral("Sim") : QStringLiteral("Não"),
                        i.number,
                        plan.count(),
                        money(i.value),
                        money(i.value),
                        money(i.value),
                        description,
                        SaleDocument,
                        document,
                        customer ? QVariant(p.customer.code) : QVariant(),
                        customer ? QVariant(p.customer.name.left(50)) : QVariant(),
                        i.due,
                        plan.notes().left(255),
                        today,
                        time,
                        user,
                        shift,
                        card ? QVariant(card->cardOperator.code) : QVariant(),
                        card ? textOrNull(card->cardOperator.name.left(50)) : QVariant(),
                        card ? textOrNull(card->cardNumber.left(30)) : QVariant(),
                        card ? textOrNull(card->authorisation.left(100)) : QVariant()});
            st.execute();
        }
        return customer ? plan.instalmentsSum() : Money();
    };
    Money creditUsed;
    if (p.credit)
        creditUsed += receivables(*p.credit, CreditDescription, nullptr);
    if (p.card && !p.card->debit())
        creditUsed += receivables(p.card->plan, CardDescription, &*p.card);
    // Debit card and PIX go straight to a bank account, whose balance they
    // raise (offline, to the terminal's LANCCB: the hand-back raises it).
    const auto bankEntry = [&](const BankAccount& a, Money value, const QString& description) {
        c.execute(
            QStringLiteral("insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, DTCAD, HRCAD, "
                           "USUARIO, NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA) "
                           "values (?, 'Entrada', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.nextKey(QStringLiteral("LANCCB")), money(value), description, SaleDocument, document, today, time, user,
             shift, a.id, a.bank.left(25), a.number.left(25), a.agency.left(25)});
        if (b.onServer)
            shop::addToBankBalance(c, a.id, value.roundedTo2());
    };
    if (p.card && p.card->debit())
        bankEntry(*p.card->account, p.card->plan.total(), DebitDescription);
    if (p.pix && p.split.pix > Money())
        bankEntry(p.pix->account, p.split.pix, PixDescription);

    if (p.customer.identified()) {
        // CREDREST is computed from the values before this update.
        if (c.execute(QStringLiteral("update CLIENTE set VL_PG_EM_COMPRAS = coalesce(VL_PG_EM_COMPRAS, 0) + ?, "
                                     "CREDUS = coalesce(CREDUS, 0) + ?, "
                                     "CREDREST = coalesce(LIMCRED, 0) - coalesce(CREDUS, 0) - ? where CODCLI = ?"),
                      {money(p.total), money(creditUsed), money(creditUsed), p.customer.code}) != 1)
            throw error(QStringLiteral("Cliente não localizado!"));
    }

    const Money cardCredit = p.card && p.card->cardOperator.type == CardType::Credit ? p.split.card : Money();
    const Money cardDebit = p.card && p.card->debit() ? p.split.card : Money();
    const bool cardUntyped = p.card && p.card->cardOperator.type == CardType::Other;
    // The profit is booked in the server's database, where a cancellation
    // takes it back (an offline sale's at its hand-back): per item, the
    // profit at the price it was sold at.
    const bool profit = b.onServer;
    QList<std::optional<Money>> unitProfits;
    if (profit) {
        QList<stock::SoldItem> sold;
        for (const Item& i : items)
            sold.append(
                {i.productCode, i.values[columnIndex("CODHIST")], data::moneyOf(i.values[columnIndex("VLPROD")])});
        unitProfits = stock::bookedUnitProfits(c, sold);
    }
    const QVariantList payment{paymentKindText(p.kind),
                               shift,
                               money(p.split.cash),
                               money(p.split.credit),
                               cardUntyped ? QVariant() : money(cardCredit),
                               cardUntyped ? QVariant() : money(cardDebit),
                               money(p.split.pix)};
    const int machine = b.session.machineNumber().toInt();
    const QVariant terminal = machine > 0 ? QVariant(machine) : QVariant();
    qint64 key = firstKey(c, QStringLiteral("VENDAS"), int(items.size()));
    data::Statement insert(c.readTransaction(), itemStatement(profit, !b.onServer));
    for (qsizetype n = 0; n < items.size(); ++n) {
        const Item& i = items[n];
        QVariantList values{key++};
        values += i.values;
        values += payment;
        values += terminal;
        if (!b.onServer)
            values += QVariantList{i.reservedIn, i.reservationId};
        values += QVariantList{
            quantity(i.quantity), money(i.total), money(i.totalDiscount), money(i.totalSurcharge),
            profit ? money(unitProfits[n].value_or(Money()) * i.quantity + i.totalSurcharge - i.totalDiscount)
                   : QVariant()};
        insert.bindAll(values);
        insert.execute();
    }

    if (b.onServer) {
        // Items entered while the server was away took their stock from this
        // terminal's copy only.
        for (const Item& i : items)
            if (i.reservedIn == QLatin1String("L"))
                c.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - ? where CODPROD = ?"),
                          {quantity(i.quantity), i.productCode});
        if (machine > 0)
            endReservations(c, machine, sale.number, items);
        if (sale.preSale)
            closePreSale(c, *sale.preSale, sale.number, machine);
    } else {
        // What the sale added to its customer, for the hand-back to add on
        // the server (whose values other terminals change meanwhile).
        if (p.customer.identified())
            c.execute(QStringLiteral("insert into VENDAS_CLIENTE (NRCAD, NRVENDA, CODCLI, CREDUS, VL_PG_EM_COMPRAS) "
                                     "values (?, ?, ?, ?, ?)"),
                      {c.nextKey(QStringLiteral("VENDAS_CLIENTE")), sale.number, p.customer.code, money(creditUsed),
                       money(p.total)});
        removeItems(c, sale.number);
    }
    work.commit();
    return true;
}

} // namespace

SaleRecording::SaleRecording(SaleDatabases& databases, const platform::Session& session, cash::CashRegisterStatus& cash,
                             Clock clock)
    : m_db(databases), m_session(session), m_cash(cash), m_clock(std::move(clock))
{
}

bool SaleRecording::isRecorded(qint32 number) { return recordedIn(m_db.products(), number, m_db.machine()); }

RecordingOutcome SaleRecording::record(const FinishedSale& sale)
{
    const SalePayment& payment = sale.payment;
    checkPayment(payment);
    if (sale.number == 0)
        throw error(QStringLiteral("Nenhuma venda em andamento."));

    const Role salesRole = m_db.productsRole();
    data::Connection& sales = m_db.connection(salesRole);
    data::Connection& local = m_db.local();
    // The sale goes to the server's database (or the main one) while its
    // items are in this terminal's: two commits, the booking first.
    const bool twoDatabases = salesRole == Role::Server;

    QList<Item> items = readItems(local, sale.number);
    if (items.isEmpty()) {
        if (recordedIn(sales, sale.number, m_db.machine()))
            return RecordingOutcome::FoundRecorded;
        throw error(QStringLiteral("A venda nº %1 não tem itens.").arg(sale.number));
    }
    if (!twoDatabases) {
        for (const Item& i : items)
            if (i.sent)
                throw warning(QStringLiteral("A venda nº %1 pode já ter sido gravada no Servidor.\r\n"
                                             "Aguarde a conexão com o Servidor para concluí-la.")
                                  .arg(sale.number));
    }
    Money itemsTotal;
    for (const Item& i : items)
        itemsTotal += i.total;
    if (itemsTotal != payment.total)
        throw warning(QStringLiteral("O total dos itens da venda (%1) difere do total a pagar (%2)!\r\n"
                                     "Feche a finalização e abra-a novamente.")
                          .arg(core::ptbr::money(itemsTotal), core::ptbr::money(payment.total)));

    // Only a client may later find itself without the server and record
    // there instead: its items are marked as sent first.
    const bool mark = twoDatabases && m_db.clientInstall();
    if (mark)
        local.execute(QStringLiteral("update VENDASTMP set GRAVANDO = 'S' where NRVENDA = ?"), {sale.number});

    const auto unmark = [&] {
        if (mark)
            local.execute(QStringLiteral("update VENDASTMP set GRAVANDO = null where NRVENDA = ?"), {sale.number});
    };
    RecordingOutcome outcome = RecordingOutcome::Recorded;
    bool fresh = false;
    try {
        const Booking booking{sales, twoDatabases, m_session, m_cash, m_clock()};
        if (!data::retryOnLockConflict([&] { return book(booking, sale, items, fresh); }))
            outcome = RecordingOutcome::FoundRecorded;
    } catch (const platform::OperationError&) {
        // Refused before its commit: nothing was recorded.
        unmark();
        throw;
    } catch (const data::DbError&) {
        if (!twoDatabases)
            throw;
        // The answer to the commit may be what was lost: what the server
        // holds decides.
        bool recorded = false;
        try {
            recorded = recordedIn(sales, sale.number, m_db.machine());
        } catch (const platform::OperationError&) {
            unmark();
            throw;
        }
        if (!recorded) {
            unmark();
            throw;
        }
        // Recorded before this attempt could look: by an earlier one.
        if (!fresh)
            outcome = RecordingOutcome::FoundRecorded;
    }
    if (twoDatabases) {
        // A failure here leaves rows of a recorded sale, cleared at the next
        // opening of the sale screen (or by recording it again).
        try {
            removeItems(local, sale.number);
        } catch (const data::DbError&) {
        }
    }
    return outcome;
}

std::optional<CustomerCredit> SaleRecording::customer(int code)
{
    data::Statement st(m_db.products().readTransaction(),
                       QStringLiteral("select CODCLI, NMCLI, LIMCRED, CREDUS, CREDREST, VL_PG_EM_COMPRAS from CLIENTE "
                                      "where CODCLI = ?"));
    st.bind(0, code);
    st.execute();
    if (!st.next())
        return std::nullopt;
    return CustomerCredit{st.value(0).toInt(), st.value(1).toString(), moneyOf(st, 2),
                          moneyOf(st, 3),      moneyOf(st, 4),         moneyOf(st, 5)};
}

std::optional<RecordedSale> SaleRecording::read(qint32 number)
{
    data::Connection& c = m_db.products();
    data::Transaction& tr = c.readTransaction();
    RecordedSale sale;
    sale.number = number;
    {
        data::Statement st(
            tr, QStringLiteral("select ") + SaleItemColumns +
                    QStringLiteral(", TPPGTO, NRAFCAIXA, VLPGDIN, VLPGCREDIARIO, VLPGPIX from VENDAS where NRVENDA = ? "
                                   "order by NRCAD"));
        st.bind(0, number);
        st.execute();
        while (st.next()) {
            SaleItem i = saleItemAt(st);
            i.reservedIn = m_db.productsRole();
            if (sale.items.isEmpty()) {
                sale.kind = paymentKindFromText(st.value(14).toString());
                sale.shift = st.value(15).toLongLong();
                sale.split = {moneyOf(st, 16), moneyOf(st, 17), {}, moneyOf(st, 18)};
            }
            sale.subtotal += i.subtotal;
            sale.total += i.total;
            sale.items.append(i);
        }
    }
    if (sale.items.isEmpty())
        return std::nullopt;
    // The parts add up to the total; the card part's column depends on the
    // operator's type (neither holds it for an untyped card).
    sale.split.card = sale.total - sale.split.cash - sale.split.credit - sale.split.pix;
    const QString document = QString::number(number);
    {
        const QVariant cash = c.queryValue(QStringLiteral("select sum(VLLANC) from CAIXA where TPDOC = ? and NRDOC = ? "
                                                          "and DESCRLANC = 'VENDA A VISTA'"),
                                           {SaleDocument, document});
        sale.cashEntry = cash.isValid() ? cash.value<Money>() : Money();
    }
    {
        data::Statement st(
            tr, QStringLiteral("select DESCRCAR, NRPARC, QTDPARC, DTVENC, VLCOBRADO, CODCLI, NMCLI, NMBANDCARTAO, "
                               "NRCARTAOCREDITO, NROPERACARTAO from CAR where TPDOC = ? and NRDOC = ? "
                               "and DESCRCAR in (?, ?) order by NRPARC, CODCAR"));
        st.bindAll({SaleDocument, document, CreditDescription, CardDescription});
        st.execute();
        while (st.next()) {
            const RecordedInstalment i{st.value(1).toInt(), st.value(2).toInt(), st.value(3).toDate(), moneyOf(st, 4)};
            if (!st.isNull(5) && !sale.customer.identified())
                sale.customer = {st.value(5).toInt(), st.value(6).toString()};
            if (st.value(0).toString() == CreditDescription) {
                sale.credit.append(i);
            } else {
                sale.card.append(i);
                sale.cardOperator = st.value(7).toString();
                sale.cardNumber = st.value(8).toString();
                sale.authorisation = st.value(9).toString();
            }
        }
    }
    // Offline, the terminal's own LANCCB holds the entry until the hand-back.
    sale.debitBooked = c.queryValue(QStringLiteral("select first 1 1 from LANCCB where TP_DOC = ? and NR_DOC = ? "
                                                   "and DESCR_LANC = ?"),
                                    {SaleDocument, document, DebitDescription})
                           .isValid();
    sale.pixBooked = c.queryValue(QStringLiteral("select first 1 1 from LANCCB where TP_DOC = ? and NR_DOC = ? "
                                                 "and DESCR_LANC = ?"),
                                  {SaleDocument, document, PixDescription})
                         .isValid();
    return sale;
}

int clearRecordedLeftovers(SaleDatabases& databases)
{
    data::Connection& local = databases.local();
    QList<qint32> numbers;
    {
        data::Statement st(local.readTransaction(), QStringLiteral("select distinct NRVENDA from VENDASTMP"));
        st.execute();
        while (st.next())
            numbers.append(st.value(0).toInt());
    }
    const bool serverReachable = databases.productsRole() == Role::Server;
    const int machine = databases.machine();
    int cleared = 0;
    for (qint32 number : numbers) {
        bool recorded = false;
        try {
            recorded = recordedIn(local, number, machine) ||
                       (serverReachable && recordedIn(databases.connection(Role::Server), number, machine));
        } catch (const platform::OperationError&) {
            // Another terminal's sale of the same number: these items stay
            // for the operator, whom finishing tells.
            continue;
        }
        if (recorded) {
            removeItems(local, number);
            ++cleared;
        } else if (serverReachable) {
            // Not on the server: the booking never happened.
            local.execute(
                QStringLiteral("update VENDASTMP set GRAVANDO = null where NRVENDA = ? and GRAVANDO is not null"),
                {number});
        }
    }
    return cleared;
}

SentSale checkSentSale(SaleDatabases& databases, qint32 number)
{
    data::Connection& local = databases.local();
    if (!local
             .queryValue(QStringLiteral("select first 1 1 from VENDASTMP where NRVENDA = ? and GRAVANDO is not null"),
                         {number})
             .isValid())
        return SentSale::NotSent;
    const int machine = databases.machine();
    bool recorded = recordedIn(local, number, machine);
    if (!recorded) {
        if (databases.productsRole() != Role::Server)
            return SentSale::Unanswered;
        try {
            recorded = recordedIn(databases.connection(Role::Server), number, machine);
        } catch (const data::DbError&) {
            return SentSale::Unanswered;
        } catch (const platform::OperationError&) {
            // The number holds another terminal's sale there: not this one.
        }
    }
    if (recorded) {
        removeItems(local, number);
        return SentSale::Recorded;
    }
    local.execute(QStringLiteral("update VENDASTMP set GRAVANDO = null where NRVENDA = ? and GRAVANDO is not null"),
                  {number});
    return SentSale::NotRecorded;
}

platform::OperationError sentSaleRefusal(SentSale state, qint32 number, SaleChange change)
{
    if (state == SentSale::Recorded)
        return warning(
            QStringLiteral("A venda nº %1 já foi gravada no Servidor e não pode mais ser cancelada nem alterada.\r\n"
                           "O cupom pode ser impresso pela 2ª Via de Cupom Não Fiscal.")
                .arg(number));
    return warning(QStringLiteral("A venda nº %1 pode já ter sido gravada no Servidor.\r\n"
                                  "Aguarde a conexão com o Servidor para %2.")
                       .arg(number)
                       .arg(change == SaleChange::Cancel ? QStringLiteral("cancelá-la") : QStringLiteral("alterá-la")));
}

} // namespace pos
