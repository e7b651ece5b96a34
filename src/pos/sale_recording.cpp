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

const QString& SaleDocument = sale_entries::Document;
const QString& CreditDescription = sale_entries::Credit;
const QString& CardDescription = sale_entries::Card;
const QString& DebitDescription = sale_entries::Debit;
const QString& PixDescription = sale_entries::Pix;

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
// The payment columns each VENDAS row repeats, then what it keeps of the
// receipt.
constexpr int ReceiptPaymentsLength = 4000;
const Column PaymentColumns[] = {
    {"TPPGTO", "varchar(35)"},          {"NRAFCAIXA", "integer"},        {"VLPGDIN", "numeric(18,2)"},
    {"VLPGCREDIARIO", "numeric(18,2)"}, {"VLPGCARTAO", "numeric(18,2)"}, {"VLPGCARTAODEB", "numeric(18,2)"},
    {"VLPGPIX", "numeric(18,2)"},       {"CUPOM_INICIO", "varchar(19)"}, {"CUPOM_CLIENTE", "varchar(90)"},
    {"CUPOM_DESCVENDA", "char(1)"},     {"CUPOM_PGTO", "varchar(4000)"},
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

// What every entry of one booking is stamped with.
struct Stamp {
    qint64 shift = 0;
    QDate today;
    QTime time;
    QString user;
    QString document; // the sale number, as NRDOC
};

// The shift the sale is booked under: held on the server while the booking
// lasts; offline, the one the sale was started in.
Stamp stampOf(const Booking& b, const FinishedSale& sale)
{
    Stamp s;
    if (b.onServer) {
        s.shift = cash::ShiftGuard(b.sales, b.cash).hold();
    } else {
        s.shift = sale.shift != 0 ? sale.shift : b.cash.currentShift();
        if (s.shift == 0)
            throw warning(QStringLiteral("Nenhum turno está aberto neste caixa."));
    }
    s.today = b.now.date();
    s.time = b.now.time();
    s.user = b.session.login().left(15);
    s.document = QString::number(sale.number);
    return s;
}

// The cash part's entry in CAIXA.
void bookCash(const Booking& b, const Stamp& s, const SalePayment& p)
{
    if (!takesCash(p.kind))
        return;
    data::Connection& c = b.sales;
    c.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, HRCAD, "
                             "USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (?, 'Entrada', ?, 'VENDA A VISTA', ?, ?, ?, ?, "
                             "?, ?, ?)"),
              {c.nextKey(QStringLiteral("CAIXA")), money(p.split.cash), SaleDocument, s.document, s.today, s.time,
               s.user, s.shift, b.session.cashRegisterName().left(15)});
}

// One receivable per instalment of `plan`; returns what they add to the
// customer's used credit.
Money bookPlan(const Booking& b, const Stamp& s, const SalePayment& p, const PaymentPlan& plan,
               const QString& description, const CardPayment* card)
{
    data::Connection& c = b.sales;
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
                    s.document,
                    customer ? QVariant(p.customer.code) : QVariant(),
                    customer ? QVariant(p.customer.name.left(50)) : QVariant(),
                    i.due,
                    plan.notes().left(255),
                    s.today,
                    s.time,
                    s.user,
                    s.shift,
                    card ? QVariant(card->cardOperator.code) : QVariant(),
                    card ? textOrNull(card->cardOperator.name.left(50)) : QVariant(),
                    card ? textOrNull(card->cardNumber.left(30)) : QVariant(),
                    card ? textOrNull(card->authorisation.left(100)) : QVariant()});
        st.execute();
    }
    return customer ? plan.instalmentsSum() : Money();
}

// The credit part's and a credit card's receivables; returns the credit
// they take from the customer.
Money bookReceivables(const Booking& b, const Stamp& s, const SalePayment& p)
{
    Money creditUsed;
    if (p.credit)
        creditUsed += bookPlan(b, s, p, *p.credit, CreditDescription, nullptr);
    if (p.card && !p.card->debit())
        creditUsed += bookPlan(b, s, p, p.card->plan, CardDescription, &*p.card);
    return creditUsed;
}

// Debit card and PIX go straight to a bank account, whose balance they
// raise (offline, to the terminal's LANCCB: the hand-back raises it).
void bookBankEntries(const Booking& b, const Stamp& s, const SalePayment& p)
{
    data::Connection& c = b.sales;
    const auto bankEntry = [&](const BankAccount& a, Money value, const QString& description) {
        c.execute(
            QStringLiteral("insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, DTCAD, HRCAD, "
                           "USUARIO, NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA) "
                           "values (?, 'Entrada', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.nextKey(QStringLiteral("LANCCB")), money(value), description, SaleDocument, s.document, s.today, s.time,
             s.user, s.shift, a.id, a.bank.left(25), a.number.left(25), a.agency.left(25)});
        if (b.onServer)
            shop::addToBankBalance(c, a.id, value.roundedTo2());
    };
    if (p.card && p.card->debit())
        bankEntry(*p.card->account, p.card->plan.total(), DebitDescription);
    if (p.pix && p.split.pix > Money())
        bankEntry(p.pix->account, p.split.pix, PixDescription);
}

// What the sale adds to its customer's purchases and used credit.
void bookCustomer(const Booking& b, const SalePayment& p, Money creditUsed)
{
    if (!p.customer.identified())
        return;
    // CREDREST is computed from the values before this update.
    if (b.sales.execute(QStringLiteral("update CLIENTE set VL_PG_EM_COMPRAS = coalesce(VL_PG_EM_COMPRAS, 0) + ?, "
                                       "CREDUS = coalesce(CREDUS, 0) + ?, "
                                       "CREDREST = coalesce(LIMCRED, 0) - coalesce(CREDUS, 0) - ? where CODCLI = ?"),
                        {money(p.total), money(creditUsed), money(creditUsed), p.customer.code}) != 1)
        throw error(QStringLiteral("Cliente não localizado!"));
}

// The receipt columns of each row; all null when the receipt is not kept or
// does not fit its column (its second copy is then built from the rows).
QVariantList receiptValues(const std::optional<RecordedReceipt>& receipt)
{
    const QString payments = receipt ? receipt->payments.join(QLatin1Char('\n')) : QString();
    if (!receipt || payments.size() > ReceiptPaymentsLength)
        return {QVariant(), QVariant(), QVariant(), QVariant()};
    return {receipt->started.left(19), receipt->customer.left(90),
            receipt->saleDiscount ? QStringLiteral("S") : QStringLiteral("N"), payments};
}

// One VENDAS row per item, the payment repeated on each, and its product's
// sales statistics.
void bookItems(const Booking& b, const Stamp& s, const FinishedSale& sale, const QList<Item>& items)
{
    const SalePayment& p = sale.payment;
    data::Connection& c = b.sales;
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
    QVariantList payment{paymentKindText(p.kind),
                         s.shift,
                         money(p.split.cash),
                         money(p.split.credit),
                         cardUntyped ? QVariant() : money(cardCredit),
                         cardUntyped ? QVariant() : money(cardDebit),
                         money(p.split.pix)};
    payment += receiptValues(sale.receipt);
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
}

// On the server: the stock of items entered while it was away, the end of
// the items' reservations and the pre-sale's closing.
void settleOnServer(const Booking& b, const FinishedSale& sale, const QList<Item>& items)
{
    data::Connection& c = b.sales;
    for (const Item& i : items)
        if (i.reservedIn == QLatin1String("L"))
            c.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - ? where CODPROD = ?"),
                      {quantity(i.quantity), i.productCode});
    const int machine = b.session.machineNumber().toInt();
    if (machine > 0)
        endReservations(c, machine, sale.number, items);
    if (sale.preSale)
        closePreSale(c, *sale.preSale, sale.number, machine);
}

// Offline: what the sale added to its customer, for the hand-back to add on
// the server (whose values other terminals change meanwhile), and the items
// gone from the sale in progress in the same transaction.
void keepForHandback(const Booking& b, const FinishedSale& sale, Money creditUsed)
{
    data::Connection& c = b.sales;
    const SalePayment& p = sale.payment;
    if (p.customer.identified())
        c.execute(QStringLiteral("insert into VENDAS_CLIENTE (NRCAD, NRVENDA, CODCLI, CREDUS, VL_PG_EM_COMPRAS) "
                                 "values (?, ?, ?, ?, ?)"),
                  {c.nextKey(QStringLiteral("VENDAS_CLIENTE")), sale.number, p.customer.code, money(creditUsed),
                   money(p.total)});
    removeSaleItems(c, sale.number);
}

// Everything the sale writes to the sales database, in one transaction, step
// by step (a new tender is one more step). Returns false, writing nothing,
// when the sale is recorded already; `fresh` tells whether it was found not
// recorded before this attempt wrote.
bool book(const Booking& b, const FinishedSale& sale, const QList<Item>& items, bool& fresh)
{
    data::UnitOfWork work(b.sales);
    fresh = false;
    // Recorded already (the answer to its commit was lost on its way back).
    if (saleRecordedIn(b.sales, sale.number, b.session.machineNumber().toInt()))
        return false;
    fresh = true;
    const Stamp stamp = stampOf(b, sale);
    bookCash(b, stamp, sale.payment);
    const Money creditUsed = bookReceivables(b, stamp, sale.payment);
    bookBankEntries(b, stamp, sale.payment);
    bookCustomer(b, sale.payment, creditUsed);
    bookItems(b, stamp, sale, items);
    if (b.onServer)
        settleOnServer(b, sale, items);
    else
        keepForHandback(b, sale, creditUsed);
    work.commit();
    return true;
}

} // namespace

SaleRecording::SaleRecording(SaleDatabases& databases, const platform::Session& session, cash::CashRegisterStatus& cash,
                             Clock clock)
    : m_db(databases), m_session(session), m_cash(cash), m_clock(std::move(clock))
{
}

bool SaleRecording::isRecorded(qint32 number) { return saleRecordedIn(m_db.products(), number, m_db.machine()); }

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
        if (saleRecordedIn(sales, sale.number, m_db.machine()))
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
            recorded = saleRecordedIn(sales, sale.number, m_db.machine());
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
            removeSaleItems(local, sale.number);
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
    std::optional<RecordedSale> sale = readRecordedSale(m_db.products(), number);
    if (sale)
        for (SaleItem& i : sale->items)
            i.reservedIn = m_db.productsRole();
    return sale;
}

} // namespace pos
