/*
 * Hands the terminal's offline work back to the server. run() reads or creates the terminal's
 * origin id. It then groups the local rows of CAIXA, CAR, LANCCB, VENDAS and VENDAS_CLIENTE into
 * units, one per finished sale or one per loose row, and moves cash-entry units, then receivables,
 * then sales, in batches of whole units. Each batch is written in one server transaction, retried
 * on lock conflicts. Only after that commit are its local rows deleted, in one local transaction.
 * Every row moved is journaled in SINC_ORIGEM by origin, table and local key, so a rerun skips
 * what the server already holds.
 */
#include "sync/offline_handback.h"

#include "core/ptbr.h"
#include "core/quantity.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "shop/bank_balance.h"
#include "stock/price_history.h"
#include "sync/sync_progress.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QThread>

#include <memory>
#include <unordered_map>

namespace synchronization {

using core::Money;
using core::Quantity;

// A table handed back, as the columns both databases have (the key apart).
struct HandbackTable {
    QString table;
    // The local key column, left out of columns. copyRow() inserts on the server under this same
    // name.
    QString key;
    // Upper-cased, in the local table's order, and only those the server also has.
    QStringList columns;
};

namespace {

// Compared literally with TPDOC or TP_DOC; only rows with this type name their sale through the
// document number.
const QString SaleDocument = QStringLiteral("Nº da Venda");

// Another terminal may be changing the same product or customer: the step
// is tried again a few times before the hand-back stops.
constexpr int LockAttempts = 50;

// Whole sales go to the server together up to about this many rows in one
// transaction (a sale is never split), so the rows other terminals sell
// from are not held long.
constexpr int RowsPerTransaction = 60;

// Comparing against the key ignores case, so the key is left out however either side spells it.
HandbackTable shapeOf(data::Connection& server, data::Connection& local, const QString& table)
{
    const data::TableMetadata s = server.metadata(table);
    const data::TableMetadata l = local.metadata(table);
    HandbackTable shape{table, l.keyColumn, {}};
    for (const QString& column : l.columns)
        if (s.hasColumn(column) && column.compare(shape.key, Qt::CaseInsensitive) != 0)
            shape.columns << column.toUpper();
    return shape;
}

// Yields an invalid value when the column isn't shared. For example, without NRAFCAIXA,
// noteShift() sees invalid and records no shift.
QVariant column(const HandbackTable& shape, const QList<QVariant>& row, const char* name)
{
    const int i = shape.columns.indexOf(QString::fromLatin1(name));
    return i < 0 ? QVariant() : row.value(i);
}

bool isLockConflict(const data::DbError& e) { return e.kind() == data::DbError::Kind::LockConflict; }

} // namespace

// The statements of one transaction, each prepared once.
class OfflineHandback::Prepared {
public:
    // Statements are cached by SQL text for the life of the object, all on the one transaction
    // given.
    explicit Prepared(data::Transaction& tr) : m_tr(tr) {}
    data::Statement& run(const QString& sql, const QVariantList& params)
    {
        // The first use of some SQL adds an empty pointer, which is then filled.
        auto& st = m_statements[sql];
        if (!st)
            st = std::make_unique<data::Statement>(m_tr, sql);
        // All parameters are rebound before each execute, so a cached statement carries nothing
        // over from its previous run.
        st->bindAll(params);
        st->execute();
        return *st;
    }
    // The first column of the first row; invalid when there is none.
    QVariant value(const QString& sql, const QVariantList& params)
    {
        data::Statement& st = run(sql, params);
        // Closing lets the same cached statement run again for the next call.
        const QVariant v = st.next() ? st.value(0) : QVariant();
        st.close();
        return v;
    }
    // takeReservation() relies on this count to know that its delete hit exactly one row.
    qint64 execute(const QString& sql, const QVariantList& params) { return run(sql, params).rowsAffected(); }

private:
    data::Transaction& m_tr;
    std::unordered_map<QString, std::unique_ptr<data::Statement>> m_statements;
};

// The rows of the tables handed back, as the columns both databases have
// (the key apart).
struct OfflineHandback::Shapes {
    HandbackTable cash;
    HandbackTable receivable;
    HandbackTable item;
    HandbackTable bank;
};

// Kind decides which group a unit moves in. sale is set only for sale units. Each list holds local
// keys of its table.
struct OfflineHandback::Unit {
    enum class Kind { CashEntry, Receivable, Sale };
    Kind kind = Kind::Sale;
    qint32 sale = 0;
    QList<qint64> cash;
    QList<qint64> receivables;
    QList<qint64> items;
    QList<qint64> customers;
    QList<qint64> bank; // a debit card's bank entry
};

// What one unit wrote on the server this time (nothing when it had been
// moved before).
struct OfflineHandback::Moved {
    // Counts only rows written this time. shift is the first NRAFCAIXA seen, amount is the total
    // for the unit's own kind, and shiftClosed is true when that shift has left AFCAIXA_TMP.
    int cash = 0;
    int bank = 0;
    int receivables = 0;
    int items = 0;
    qint64 shift = 0;
    Money amount;
    bool shiftClosed = false;
};

OfflineHandback::OfflineHandback(data::Connection& server, data::Connection& local, int machineNumber,
                                 SyncProgress& progress)
    : m_server(server), m_local(local), m_machine(machineNumber), m_progress(progress)
{
}

bool OfflineHandback::pending(data::Connection& local)
{
    // A valid value means at least one of the five tables has a row; VENDASTMP is not looked at.
    return local
        .queryValue(QStringLiteral("select first 1 1 from RDB$DATABASE where exists (select 1 from CAIXA) "
                                   "or exists (select 1 from CAR) or exists (select 1 from VENDAS) "
                                   "or exists (select 1 from VENDAS_CLIENTE) or exists (select 1 from LANCCB)"))
        .isValid();
}

QString OfflineHandback::origin()
{
    // The write checks again for a row before inserting, so a row added after the first read isn't
    // doubled; the id is then read once more.
    const QString sql = QStringLiteral("select first 1 ID from ORIGEM_SINC");
    QVariant id = m_local.queryValue(sql);
    if (!id.isValid()) {
        m_local.write([](data::Transaction& tr) {
            if (!tr.queryValue(QStringLiteral("select first 1 ID from ORIGEM_SINC")).isValid())
                tr.execute(QStringLiteral("insert into ORIGEM_SINC (ID) values (uuid_to_char(gen_uuid()))"));
        });
        id = m_local.queryValue(sql);
    }
    return id.toString();
}

QList<OfflineHandback::Unit> OfflineHandback::collectUnits()
{
    // Every read that collects units goes through this one read transaction.
    data::Transaction& tr = m_local.readTransaction();
    QSet<qint32> inProgress;
    {
        // Sale numbers still in VENDASTMP are sales in progress.
        data::Statement st(tr, QStringLiteral("select distinct NRVENDA from VENDASTMP"));
        st.execute();
        while (st.next())
            inProgress.insert(st.value(0).toInt());
    }
    QMap<qint32, Unit> sales;
    {
        // Every sale with a VENDAS row becomes a finished sale unit. Items are ordered by NRCAD,
        // and sales by number through QMap.
        data::Statement st(tr, QStringLiteral("select NRVENDA, NRCAD from VENDAS order by NRCAD"));
        st.execute();
        while (st.next()) {
            Unit& unit = sales[st.value(0).toInt()];
            unit.sale = st.value(0).toInt();
            unit.items << st.value(1).toLongLong();
        }
    }
    {
        data::Statement st(tr, QStringLiteral("select NRVENDA, NRCAD from VENDAS_CLIENTE order by NRCAD"));
        st.execute();
        while (st.next()) {
            const qint32 sale = st.value(0).toInt();
            // Customer rows of a sale in progress with no finished items stay local. Any other
            // customer row joins, or creates, the unit of its sale.
            if (inProgress.contains(sale) && !sales.contains(sale))
                continue;
            Unit& unit = sales[sale];
            unit.sale = sale;
            unit.customers << st.value(1).toLongLong();
        }
    }
    // The sale number a document column names, when it names one.
    const auto saleOf = [](const QVariant& document) {
        // The document is trimmed and parsed as an integer, with 0 when that fails: " 57 " gives
        // 57 and "57A" gives 0.
        bool ok = false;
        const qint32 n = document.toString().trimmed().toInt(&ok);
        return ok ? n : 0;
    };
    QList<Unit> loose;
    // Each row (key, [document type,] document number) joins the unit of the
    // finished sale its document names; a row of no sale moves on its own,
    // one of a sale in progress waits. Receivables name their sale by number
    // alone.
    const auto attach = [&](const QString& sql, bool typed, QList<qint64> Unit::*rows, Unit::Kind alone) {
        data::Statement st(tr, sql);
        st.execute();
        while (st.next()) {
            const QVariant document = st.value(typed ? 2 : 1);
            // For CAIXA and LANCCB, only rows whose type equals SaleDocument name a sale. Every
            // CAR row names one by its NRDOC alone.
            const qint32 sale = !typed || st.value(1).toString() == SaleDocument ? saleOf(document) : 0;
            const qint64 key = st.value(0).toLongLong();
            // A row naming a finished sale joins that sale's unit. A row naming no sale, or a sale
            // not in progress, moves alone. A row naming a sale in progress with no finished items
            // is skipped and stays local for a later run. For example, a CAIXA row of sale "12"
            // joins unit 12, or waits while 12 is only in VENDASTMP.
            if (sale != 0 && sales.contains(sale)) {
                (sales[sale].*rows) << key;
            } else if (sale == 0 || !inProgress.contains(sale)) {
                Unit unit;
                unit.kind = alone;
                (unit.*rows) << key;
                loose << unit;
            }
        }
    };
    attach(QStringLiteral("select CODLANC, TPDOC, NRDOC from CAIXA order by CODLANC"), true, &Unit::cash,
           Unit::Kind::CashEntry);
    attach(QStringLiteral("select CODCAR, NRDOC from CAR order by CODCAR"), false, &Unit::receivables,
           Unit::Kind::Receivable);
    // Loose LANCCB rows move as cash-entry units, in the same group as loose CAIXA rows.
    attach(QStringLiteral("select ID_LANC, TP_DOC, NR_DOC from LANCCB order by ID_LANC"), true, &Unit::bank,
           Unit::Kind::CashEntry);
    // Loose units come first, then the sale units in sale-number order.
    QList<Unit> units = loose;
    for (const Unit& unit : std::as_const(sales))
        units << unit;
    return units;
}

OfflineHandback::Result OfflineHandback::run()
{
    m_origin = origin();
    const QList<Unit> units = collectUnits();
    // The cached local reads run on the browse transaction. m_localReads points at this local
    // object, so it is valid only while run() is running.
    Prepared localReads(m_local.browseTransaction());
    m_localReads = &localReads;
    const Shapes shapes{
        shapeOf(m_server, m_local, QStringLiteral("CAIXA")), shapeOf(m_server, m_local, QStringLiteral("CAR")),
        shapeOf(m_server, m_local, QStringLiteral("VENDAS")), shapeOf(m_server, m_local, QStringLiteral("LANCCB"))};
    Result result;
    const auto group = [&](Unit::Kind kind, const QString& status) {
        QList<const Unit*> members;
        for (const Unit& unit : units)
            if (unit.kind == kind)
                members << &unit;
        if (members.isEmpty())
            return;
        m_progress.setStatus(status);
        m_progress.setRange(static_cast<int>(members.size()));
        m_progress.setPosition(0);
        int done = 0;
        while (done < members.size()) {
            QList<const Unit*> batch;
            int rows = 0;
            // The first unit always joins the batch, however large. Units are then added while the
            // total stays under 60 rows, so the last one can push past it. Units of 30, 25 and 10
            // rows make one batch of 65 rows.
            while (done + batch.size() < members.size() && (batch.isEmpty() || rows < RowsPerTransaction)) {
                const Unit* unit = members[done + batch.size()];
                rows += static_cast<int>(unit->cash.size() + unit->receivables.size() + unit->items.size() +
                                         unit->customers.size() + unit->bank.size());
                batch << unit;
            }
            moveBatch(shapes, batch, result);
            done += static_cast<int>(batch.size());
            m_progress.setPosition(done);
        }
    };
    // The groups move in this order: cash entries, then receivables, then sales.
    group(Unit::Kind::CashEntry, QStringLiteral("Sincronizando caixa..."));
    group(Unit::Kind::Receivable, QStringLiteral("Sincronizando contas a receber..."));
    group(Unit::Kind::Sale, QStringLiteral("Sincronizando vendas..."));
    return result;
}

void OfflineHandback::moveBatch(const Shapes& shapes, const QList<const Unit*>& batch, Result& result)
{
    QList<Moved> moved;
    // Each attempt clears moved and opens a new unit of work with its own prepared statements,
    // since statements belong to a transaction. Any error other than a lock conflict, or a
    // conflict on the 50th attempt, is rethrown; otherwise the attempt waits 2 ms and starts
    // again.
    for (int attempt = 1;; ++attempt) {
        try {
            moved.clear();
            data::UnitOfWork work(m_server);
            Prepared server(work.transaction());
            for (const Unit* unit : batch) {
                moved << Moved{};
                moveUnit(server, shapes, *unit, moved.last());
            }
            work.commit();
            break;
        } catch (const data::DbError& e) {
            if (!isLockConflict(e) || attempt == LockAttempts)
                throw;
            QThread::msleep(2);
        }
    }
    // The server holds these sales now (or held them already): their local rows go.
    {
        // Reached only after the server commit. If this delete fails, the journal still lets the
        // next run skip the rows already moved.
        data::UnitOfWork work(m_local);
        Prepared local(work.transaction());
        const auto remove = [&local](const QString& sql, const QList<qint64>& keys) {
            for (const qint64 key : keys)
                local.execute(sql, {key});
        };
        // Every key of the unit is deleted, including rows that were found journaled and skipped.
        for (const Unit* unit : batch) {
            remove(QStringLiteral("delete from CAIXA where CODLANC = ?"), unit->cash);
            remove(QStringLiteral("delete from CAR where CODCAR = ?"), unit->receivables);
            remove(QStringLiteral("delete from VENDAS where NRCAD = ?"), unit->items);
            remove(QStringLiteral("delete from VENDAS_CLIENTE where NRCAD = ?"), unit->customers);
            remove(QStringLiteral("delete from LANCCB where ID_LANC = ?"), unit->bank);
        }
        work.commit();
    }

    // moved is filled in batch order, so index i belongs to batch[i].
    for (int i = 0; i < batch.size(); ++i) {
        const Unit& unit = *batch[i];
        const Moved& m = moved[i];
        result.cashEntries += m.cash;
        result.bankEntries += m.bank;
        result.receivables += m.receivables;
        // A sale counts only when at least one of its items was written this time.
        if (unit.kind == Unit::Kind::Sale && m.items > 0)
            ++result.sales;
        // Amounts are summed per closed shift across units. Two cash units of shift 7, worth +50
        // and -20, give one entry of 30.
        if (!m.shiftClosed || m.cash + m.bank + m.receivables + m.items == 0)
            continue;
        auto it = std::find_if(result.closedShifts.begin(), result.closedShifts.end(),
                               [&](const ClosedShift& c) { return c.shift == m.shift; });
        if (it == result.closedShifts.end())
            result.closedShifts << ClosedShift{m.shift, m.amount};
        else
            it->amount = it->amount + m.amount;
    }
}

QHash<qint64, QList<QVariant>> OfflineHandback::readRows(const HandbackTable& shape, const QList<qint64>& keys,
                                                         const QStringList& extra)
{
    QHash<qint64, QList<QVariant>> rows;
    if (keys.isEmpty())
        return rows;
    // The extra columns follow the shared ones, so the values at indexes below
    // shape.columns.size() match the shape. Keys with no local row are left out of the hash, and
    // callers skip them.
    const QStringList columns = shape.columns + extra;
    const QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                        shape.table + QStringLiteral(" where ") + shape.key + QStringLiteral(" = ?");
    for (const qint64 key : keys) {
        data::Statement& st = m_localReads->run(sql, {key});
        if (!st.next())
            continue;
        QList<QVariant> values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values << st.value(i);
        rows.insert(key, values);
        st.close();
    }
    return rows;
}

void OfflineHandback::moveUnit(Prepared& server, const Shapes& shapes, const Unit& unit, Moved& moved)
{
    // In an item's values, index marks is the reservation flag, marks+1 is ID_RESERVA and marks+2
    // is NRMAQ.
    static const QStringList ItemMarks{QStringLiteral("RESERVA_ESTQ"), QStringLiteral("ID_RESERVA"),
                                       QStringLiteral("NRMAQ")};
    const HandbackTable& cashShape = shapes.cash;
    const HandbackTable& receivableShape = shapes.receivable;
    const HandbackTable& itemShape = shapes.item;
    const HandbackTable& bankShape = shapes.bank;
    const auto cashRows = readRows(cashShape, unit.cash);
    const auto bankRows = readRows(bankShape, unit.bank);
    const auto receivableRows = readRows(receivableShape, unit.receivables);
    const auto itemRows = readRows(itemShape, unit.items, ItemMarks);
    QHash<qint64, QList<QVariant>> customerRows;
    for (const qint64 key : unit.customers) {
        data::Statement& st = m_localReads->run(
            QStringLiteral("select CODCLI, CREDUS, VL_PG_EM_COMPRAS from VENDAS_CLIENTE where NRCAD = ?"), {key});
        if (st.next())
            customerRows.insert(key, {st.value(0), st.value(1), st.value(2)});
        st.close();
    }

    const auto noteShift = [&](const QVariant& shift) {
        if (moved.shift == 0 && shift.isValid())
            moved.shift = shift.toLongLong();
    };

    // Maps local CODLANC to server key, including entries moved in an earlier run, found through
    // the journal; repointCashLinks() reads it.
    QHash<qint64, qint64> cashKeys;
    for (const qint64 key : unit.cash) {
        if (!cashRows.contains(key))
            continue;
        const QList<QVariant>& row = cashRows[key];
        // A valid result means the row is already on the server; its server key is kept and
        // nothing is copied.
        if (const QVariant done = journaled(server, cashShape.table, key); done.isValid()) {
            cashKeys.insert(key, done.toLongLong());
            continue;
        }
        const qint64 serverKey = copyRow(server, cashShape, row);
        journal(server, cashShape.table, key, serverKey);
        cashKeys.insert(key, serverKey);
        ++moved.cash;
        noteShift(column(cashShape, row, "NRAFCAIXA"));
        // The amount is kept only for cash-entry units; a type starting with "Sa" counts negative.
        // VLLANC 30 with such a type adds -30.
        if (unit.kind == Unit::Kind::CashEntry) {
            const Money value = data::moneyOf(column(cashShape, row, "VLLANC"));
            const bool out = column(cashShape, row, "TPLANC").toString().startsWith(QStringLiteral("Sa"));
            moved.amount = moved.amount + (out ? Money() - value : value);
        }
    }

    for (const qint64 key : unit.bank) {
        if (!bankRows.contains(key) || journaled(server, bankShape.table, key).isValid())
            continue;
        const QList<QVariant>& row = bankRows[key];
        journal(server, bankShape.table, key, copyRow(server, bankShape, row));
        ++moved.bank;
        noteShift(column(bankShape, row, "NRAFCAIXA"));
        // The entry raises its account's balance now; an account deleted
        // meanwhile has none to raise, and the work still comes back.
        const QVariant account = column(bankShape, row, "ID_CONTA");
        // The account is looked up inside the server transaction. The balance is changed through
        // shop::addToBankBalance on m_server, with the effect for the entry's type and value.
        if (server.value(QStringLiteral("select 1 from CB where ID_CONTA = ?"), {account}).isValid())
            shop::addToBankBalance(m_server, account.toLongLong(),
                                   shop::bankBalanceEffect(column(bankShape, row, "TP_LANC").toString(),
                                                           data::moneyOf(column(bankShape, row, "VL_LANC"))));
        if (unit.kind == Unit::Kind::CashEntry) {
            const Money value = data::moneyOf(column(bankShape, row, "VL_LANC"));
            const bool out = column(bankShape, row, "TP_LANC").toString().startsWith(QStringLiteral("Sa"));
            moved.amount = moved.amount + (out ? Money() - value : value);
        }
    }

    // -1 when the server lacks the column; the link is then copied as it is.
    const int linkColumn = receivableShape.columns.indexOf(QStringLiteral("CODLANCCAIXA"));
    for (const qint64 key : unit.receivables) {
        if (!receivableRows.contains(key) || journaled(server, receivableShape.table, key).isValid())
            continue;
        // Taken as a copy, so the link can be replaced before the insert.
        QList<QVariant> row = receivableRows[key];
        // For example, "CX12-CB3" with local entry 12 moved as 340 becomes "CX340-CB3".
        if (linkColumn >= 0 && row[linkColumn].isValid())
            row[linkColumn] = repointCashLinks(server, row[linkColumn].toString(), cashKeys);
        journal(server, receivableShape.table, key, copyRow(server, receivableShape, row));
        ++moved.receivables;
        noteShift(column(receivableShape, row, "NRAFCAIXA"));
        if (unit.kind == Unit::Kind::Receivable)
            moved.amount = moved.amount + data::moneyOf(column(receivableShape, row, "VLCOBRADO"));
    }

    // The number of shared columns, which is also the index where the extra columns begin.
    const int marks = static_cast<int>(itemShape.columns.size());
    for (const qint64 key : unit.items) {
        if (!itemRows.contains(key) || journaled(server, itemShape.table, key).isValid())
            continue;
        const QList<QVariant>& values = itemRows[key];
        // Only the shared columns go to the server; the reservation columns are used only for
        // stock.
        const QList<QVariant> row = values.mid(0, marks);
        journal(server, itemShape.table, key, copyRow(server, itemShape, row));
        ++moved.items;
        noteShift(column(itemShape, row, "NRAFCAIXA"));
        const Money charged = data::moneyOf(column(itemShape, row, "VLTOTALCOBRADO"));
        moved.amount = moved.amount + charged;

        const Quantity sold = data::quantityOf(column(itemShape, row, "QTD"));
        Quantity take = sold;
        // A reserved item ("S") takes from stock only what its reservation doesn't already hold. 5
        // sold with 3 still reserved takes 2; with the reservation gone, 5 are taken.
        if (values.value(marks).toString() == QStringLiteral("S"))
            take = sold - takeReservation(server, values.value(marks + 2), unit.sale, values.value(marks + 1));
        const QVariant product = column(itemShape, row, "CODPROD");
        // The profit at the price the item was sold at, as a recording on the server books it.
        const std::optional<Money> unitProfit =
            stock::bookedUnitProfits(m_server, {{product.toInt(), column(itemShape, row, "CODHIST"),
                                                 data::moneyOf(column(itemShape, row, "VLPROD"))}})
                .first();
        // The item is already copied and journaled, so skipping here leaves only the product
        // totals unchanged.
        if (!unitProfit)
            continue; // the product is gone: the item moves without it
        const Money discount = data::moneyOf(column(itemShape, row, "VL_TOT_DESC"));
        const Money surcharge = data::moneyOf(column(itemShape, row, "VL_TOT_ACRES"));
        // Unit profit 1.50 times 4 sold gives 6.00; surcharge 0.40 less discount 1.00 gives 5.40.
        const Money profit = (*unitProfit * sold + (surcharge - discount)).roundedTo2();
        server.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - ?, QTDVENDIDA = QTDVENDIDA + ?, "
                                      "VLVZSVENDIDO = VLVZSVENDIDO + ?, SOMADESCAPLIC = SOMADESCAPLIC + ?, "
                                      "SOMAACRESAPLIC = SOMAACRESAPLIC + ?, VLLUCROVENDIDO = VLLUCROVENDIDO + ? "
                                      "where CODPROD = ?"),
                       {QVariant::fromValue(take), QVariant::fromValue(sold), QVariant::fromValue(charged),
                        QVariant::fromValue(discount), QVariant::fromValue(surcharge), QVariant::fromValue(profit),
                        product});
    }

    for (const qint64 key : unit.customers) {
        if (!customerRows.contains(key) || journaled(server, QStringLiteral("VENDAS_CLIENTE"), key).isValid())
            continue;
        const QList<QVariant>& row = customerRows[key];
        // Both expressions read CREDUS as it was before the update, so the amount is bound twice.
        // LIMCRED 500, CREDUS 120 and 30 bought give CREDUS 150 and CREDREST 350.
        server.execute(QStringLiteral("update CLIENTE set CREDUS = coalesce(CREDUS, 0) + ?, "
                                      "CREDREST = coalesce(LIMCRED, 0) - (coalesce(CREDUS, 0) + ?), "
                                      "VL_PG_EM_COMPRAS = coalesce(VL_PG_EM_COMPRAS, 0) + ? where CODCLI = ?"),
                       {row[1], row[1], row[2], row[0]});
        // Journaled with a null server key: no row is copied, and the journal only marks the
        // update as done.
        journal(server, QStringLiteral("VENDAS_CLIENTE"), key, QVariant());
    }

    // The shift counts as closed when its number is no longer in AFCAIXA_TMP.
    if (moved.shift != 0)
        moved.shiftClosed =
            !server.value(QStringLiteral("select 1 from AFCAIXA_TMP where COD_AFCAIXA = ?"), {moved.shift}).isValid();
}

QVariant OfflineHandback::journaled(Prepared& server, const QString& table, qint64 localKey)
{
    // coalesce makes entries with a null CODSERV, such as those of VENDAS_CLIENTE, still return a
    // valid value.
    return server.value(QStringLiteral("select coalesce(CODSERV, 0) from SINC_ORIGEM "
                                       "where ORIGEM = ? and TABELA = ? and CODLOCAL = ?"),
                        {m_origin, table, localKey});
}

void OfflineHandback::journal(Prepared& server, const QString& table, qint64 localKey, const QVariant& serverKey)
{
    // NRMAQ is null when the machine number isn't positive.
    server.execute(QStringLiteral("insert into SINC_ORIGEM (ORIGEM, TABELA, CODLOCAL, CODSERV, NRMAQ, DTCAD) "
                                  "values (?, ?, ?, ?, ?, ?)"),
                   {m_origin, table, localKey, serverKey, m_machine > 0 ? QVariant(m_machine) : QVariant(),
                    QDateTime::currentDateTime()});
}

qint64 OfflineHandback::copyRow(Prepared& server, const HandbackTable& shape, const QList<QVariant>& values)
{
    // The server key is the next value of the generator named like the table. It is bound first,
    // to the key column.
    const qint64 serverKey =
        server.value(QStringLiteral("select gen_id(") + shape.table + QStringLiteral(", 1) from RDB$DATABASE"), {})
            .toLongLong();
    QStringList marks{QStringLiteral("?")};
    for (int i = 0; i < shape.columns.size(); ++i)
        marks << QStringLiteral("?");
    QVariantList params{serverKey};
    params.append(values);
    server.execute(QStringLiteral("insert into ") + shape.table + QStringLiteral(" (") + shape.key +
                       QStringLiteral(", ") + shape.columns.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                       marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   params);
    return serverKey;
}

// "CX12-CB3": each cash entry moved to the server is named by the server's
// key; entries of the server and bank entries stay as they were.
QString OfflineHandback::repointCashLinks(Prepared& server, const QString& links, const QHash<qint64, qint64>& moved)
{
    // Pieces that don't start with CX, or have no number after it, are left as they are. So is a
    // CX piece that was neither moved now nor journaled.
    QStringList pieces = links.split(QLatin1Char('-'));
    for (QString& piece : pieces) {
        if (!piece.startsWith(QStringLiteral("CX")))
            continue;
        bool ok = false;
        const qint64 localKey = piece.mid(2).toLongLong(&ok);
        if (!ok)
            continue;
        if (moved.contains(localKey))
            piece = QStringLiteral("CX") + QString::number(moved.value(localKey));
        else if (const QVariant earlier = journaled(server, QStringLiteral("CAIXA"), localKey); earlier.isValid())
            piece = QStringLiteral("CX") + QString::number(earlier.toLongLong());
    }
    return pieces.join(QLatin1Char('-'));
}

// The stock the server still holds reserved for an item (its journal entry,
// which the sale's booking ends); zero when the entry is gone (given back by
// the terminal's settling), so the item's stock is taken again.
Quantity OfflineHandback::takeReservation(Prepared& server, const QVariant& machine, qint32 sale, const QVariant& id)
{
    // An item with no reservation id holds nothing, so its full quantity is taken.
    if (!id.isValid())
        return {};
    // The item's NRMAQ when present, otherwise this terminal's number.
    const QVariant terminal = machine.isValid() ? machine : QVariant(m_machine);
    const QVariant held = server.value(QStringLiteral("select QTD from RESERVAS_ESTQ "
                                                      "where NRMAQ = ? and NRVENDA = ? and ID_RESERVA = ?"),
                                       {terminal, sale, id});
    if (!held.isValid())
        return {};
    // The delete must match the quantity just read. Unless exactly one row goes, nothing is
    // treated as held.
    if (server.execute(
            QStringLiteral("delete from RESERVAS_ESTQ where NRMAQ = ? and NRVENDA = ? and ID_RESERVA = ? and QTD = ?"),
            {terminal, sale, id, held}) != 1)
        return {};
    return data::quantityOf(held);
}

QString OfflineHandback::closedShiftsText(const Result& result)
{
    // An empty string when no shift was found closed.
    if (result.closedShifts.isEmpty())
        return {};
    // One line per shift, separated by CRLF, with its amount in pt-BR money format.
    QString text = QStringLiteral("Foram enviados ao servidor lançamentos feitos sem conexão em turnos "
                                  "que já estavam fechados:");
    for (const ClosedShift& c : result.closedShifts)
        text += QStringLiteral("\r\nTurno ") + QString::number(c.shift) + QStringLiteral(": ") +
                core::ptbr::money(c.amount);
    text += QStringLiteral("\r\nConfira o fechamento desses turnos.");
    return text;
}

} // namespace synchronization
