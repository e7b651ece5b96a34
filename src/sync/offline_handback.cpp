#include "sync/offline_handback.h"

#include "core/ptbr.h"
#include "core/quantity.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "sync/sync_progress.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QThread>

namespace synchronization {

using core::Money;
using core::Quantity;

namespace {

const QString SaleDocument = QStringLiteral("Nº da Venda");

// Another terminal may be changing the same product or customer: the step
// is tried again a few times before the hand-back stops.
constexpr int LockAttempts = 50;

struct TableShape {
    QString table;
    QString key;
    QStringList columns; // both databases have them; the key apart
};

TableShape shapeOf(data::Connection& server, data::Connection& local, const QString& table)
{
    const data::TableMetadata s = server.metadata(table);
    const data::TableMetadata l = local.metadata(table);
    TableShape shape{table, l.keyColumn, {}};
    for (const QString& column : l.columns)
        if (s.hasColumn(column) && column.compare(shape.key, Qt::CaseInsensitive) != 0)
            shape.columns << column.toUpper();
    return shape;
}

// Every row of a table whose key is listed, keyed by it, as the columns of
// its shape (and the extra columns asked for after them).
QHash<qint64, QList<QVariant>> readRows(data::Connection& local, const TableShape& shape, const QList<qint64>& keys,
                                        const QStringList& extra = {})
{
    QHash<qint64, QList<QVariant>> rows;
    if (keys.isEmpty())
        return rows;
    const QStringList columns = shape.columns + extra;
    data::Statement st(local.readTransaction(), QStringLiteral("select ") + shape.key + QStringLiteral(", ")
                                                    + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ")
                                                    + shape.table + QStringLiteral(" where ") + shape.key
                                                    + QStringLiteral(" = ?"));
    for (const qint64 key : keys) {
        st.bind(0, key);
        st.execute();
        if (!st.next())
            continue;
        QList<QVariant> values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values << st.value(i + 1);
        rows.insert(key, values);
        st.close();
    }
    return rows;
}

QVariant column(const TableShape& shape, const QList<QVariant>& row, const char* name)
{
    const int i = shape.columns.indexOf(QString::fromLatin1(name));
    return i < 0 ? QVariant() : row.value(i);
}

bool isLockConflict(const data::DbError& e) { return e.kind() == data::DbError::Kind::LockConflict; }

} // namespace

struct OfflineHandback::Unit {
    enum class Kind { CashEntry, Receivable, Sale };
    Kind kind = Kind::Sale;
    qint32 sale = 0;
    QList<qint64> cash;
    QList<qint64> receivables;
    QList<qint64> items;
    QList<qint64> customers;
};

// What one unit wrote on the server this time (nothing when it had been
// moved before).
struct OfflineHandback::Moved {
    int cash = 0;
    int receivables = 0;
    int items = 0;
    qint64 shift = 0;
    Money amount;
    bool shiftClosed = false;
};

OfflineHandback::OfflineHandback(data::Connection& server, data::Connection& local, int machineNumber,
                                 SyncProgress& progress)
    : m_server(server)
    , m_local(local)
    , m_machine(machineNumber)
    , m_progress(progress)
{
}

bool OfflineHandback::pending(data::Connection& local)
{
    return local.queryValue(QStringLiteral("select first 1 1 from RDB$DATABASE where exists (select 1 from CAIXA) "
                                           "or exists (select 1 from CAR) or exists (select 1 from VENDAS) "
                                           "or exists (select 1 from VENDAS_CLIENTE)"))
        .isValid();
}

QString OfflineHandback::origin()
{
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
    data::Transaction& tr = m_local.readTransaction();
    QSet<qint32> inProgress;
    {
        data::Statement st(tr, QStringLiteral("select distinct NRVENDA from VENDASTMP"));
        st.execute();
        while (st.next())
            inProgress.insert(st.value(0).toInt());
    }
    QMap<qint32, Unit> sales;
    {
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
            if (inProgress.contains(sale) && !sales.contains(sale))
                continue;
            Unit& unit = sales[sale];
            unit.sale = sale;
            unit.customers << st.value(1).toLongLong();
        }
    }
    // The sale number a document column names, when it names one.
    const auto saleOf = [](const QVariant& document) {
        bool ok = false;
        const qint32 n = document.toString().trimmed().toInt(&ok);
        return ok ? n : 0;
    };
    QList<Unit> loose;
    {
        data::Statement st(tr, QStringLiteral("select CODLANC, TPDOC, NRDOC from CAIXA order by CODLANC"));
        st.execute();
        while (st.next()) {
            const qint32 sale = st.value(1).toString() == SaleDocument ? saleOf(st.value(2)) : 0;
            if (sale != 0 && sales.contains(sale))
                sales[sale].cash << st.value(0).toLongLong();
            else if (sale == 0 || !inProgress.contains(sale))
                loose << Unit{Unit::Kind::CashEntry, 0, {st.value(0).toLongLong()}, {}, {}, {}};
        }
    }
    {
        data::Statement st(tr, QStringLiteral("select CODCAR, NRDOC from CAR order by CODCAR"));
        st.execute();
        while (st.next()) {
            const qint32 sale = saleOf(st.value(1));
            if (sale != 0 && sales.contains(sale))
                sales[sale].receivables << st.value(0).toLongLong();
            else if (sale == 0 || !inProgress.contains(sale))
                loose << Unit{Unit::Kind::Receivable, 0, {}, {st.value(0).toLongLong()}, {}, {}};
        }
    }
    QList<Unit> units = loose;
    for (const Unit& unit : std::as_const(sales))
        units << unit;
    return units;
}

OfflineHandback::Result OfflineHandback::run()
{
    m_origin = origin();
    const QList<Unit> units = collectUnits();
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
        for (const Unit* unit : members) {
            moveUnit(*unit, result);
            m_progress.setPosition(++done);
        }
    };
    group(Unit::Kind::CashEntry, QStringLiteral("Sincronizando caixa..."));
    group(Unit::Kind::Receivable, QStringLiteral("Sincronizando contas a receber..."));
    group(Unit::Kind::Sale, QStringLiteral("Sincronizando vendas..."));
    return result;
}

void OfflineHandback::moveUnit(const Unit& unit, Result& result)
{
    Moved moved;
    for (int attempt = 1;; ++attempt) {
        try {
            moved = {};
            moveUnitOnce(unit, moved);
            break;
        } catch (const data::DbError& e) {
            if (!isLockConflict(e) || attempt == LockAttempts)
                throw;
            QThread::msleep(2);
        }
    }
    // The server holds the unit now (or held it already): its local rows go.
    data::UnitOfWork work(m_local);
    data::Transaction& tr = work.transaction();
    const auto remove = [&tr](const QString& sql, const QList<qint64>& keys) {
        for (const qint64 key : keys)
            tr.execute(sql, {key});
    };
    remove(QStringLiteral("delete from CAIXA where CODLANC = ?"), unit.cash);
    remove(QStringLiteral("delete from CAR where CODCAR = ?"), unit.receivables);
    remove(QStringLiteral("delete from VENDAS where NRCAD = ?"), unit.items);
    remove(QStringLiteral("delete from VENDAS_CLIENTE where NRCAD = ?"), unit.customers);
    work.commit();

    result.cashEntries += moved.cash;
    result.receivables += moved.receivables;
    if (unit.kind == Unit::Kind::Sale && moved.items > 0)
        ++result.sales;
    if (moved.shiftClosed && (moved.cash + moved.receivables + moved.items) > 0) {
        auto it = std::find_if(result.closedShifts.begin(), result.closedShifts.end(),
                               [&](const ClosedShift& c) { return c.shift == moved.shift; });
        if (it == result.closedShifts.end())
            result.closedShifts << ClosedShift{moved.shift, moved.amount};
        else
            it->amount = it->amount + moved.amount;
    }
}

void OfflineHandback::moveUnitOnce(const Unit& unit, Moved& moved)
{
    static const QStringList ItemMarks{QStringLiteral("RESERVA_ESTQ"), QStringLiteral("ID_RESERVA"),
                                       QStringLiteral("NRMAQ")};
    const TableShape cashShape = shapeOf(m_server, m_local, QStringLiteral("CAIXA"));
    const TableShape receivableShape = shapeOf(m_server, m_local, QStringLiteral("CAR"));
    const TableShape itemShape = shapeOf(m_server, m_local, QStringLiteral("VENDAS"));
    const auto cashRows = readRows(m_local, cashShape, unit.cash);
    const auto receivableRows = readRows(m_local, receivableShape, unit.receivables);
    const auto itemRows = readRows(m_local, itemShape, unit.items, ItemMarks);
    QHash<qint64, QList<QVariant>> customerRows;
    if (!unit.customers.isEmpty()) {
        data::Statement st(m_local.readTransaction(),
                           QStringLiteral("select CODCLI, CREDUS, VL_PG_EM_COMPRAS from VENDAS_CLIENTE where NRCAD = ?"));
        for (const qint64 key : unit.customers) {
            st.bind(0, key);
            st.execute();
            if (st.next())
                customerRows.insert(key, {st.value(0), st.value(1), st.value(2)});
            st.close();
        }
    }

    data::UnitOfWork work(m_server);
    data::Transaction& tr = work.transaction();
    const auto noteShift = [&](const QVariant& shift) {
        if (moved.shift == 0 && shift.isValid())
            moved.shift = shift.toLongLong();
    };

    QHash<qint64, qint64> cashKeys;
    for (const qint64 key : unit.cash) {
        if (!cashRows.contains(key))
            continue;
        const QList<QVariant>& row = cashRows[key];
        if (const QVariant done = journaled(tr, cashShape.table, key); done.isValid()) {
            cashKeys.insert(key, done.toLongLong());
            continue;
        }
        const qint64 serverKey = copyRow(tr, cashShape.table, row, cashShape.columns);
        journal(tr, cashShape.table, key, serverKey);
        cashKeys.insert(key, serverKey);
        ++moved.cash;
        noteShift(column(cashShape, row, "NRAFCAIXA"));
        if (unit.kind == Unit::Kind::CashEntry) {
            const Money value = data::moneyOf(column(cashShape, row, "VLLANC"));
            const bool out = column(cashShape, row, "TPLANC").toString().startsWith(QStringLiteral("Sa"));
            moved.amount = moved.amount + (out ? Money() - value : value);
        }
    }

    const int linkColumn = receivableShape.columns.indexOf(QStringLiteral("CODLANCCAIXA"));
    for (const qint64 key : unit.receivables) {
        if (!receivableRows.contains(key) || journaled(tr, receivableShape.table, key).isValid())
            continue;
        QList<QVariant> row = receivableRows[key];
        if (linkColumn >= 0 && row[linkColumn].isValid())
            row[linkColumn] = repointCashLinks(tr, row[linkColumn].toString(), cashKeys);
        journal(tr, receivableShape.table, key, copyRow(tr, receivableShape.table, row, receivableShape.columns));
        ++moved.receivables;
        noteShift(column(receivableShape, row, "NRAFCAIXA"));
        if (unit.kind == Unit::Kind::Receivable)
            moved.amount = moved.amount + data::moneyOf(column(receivableShape, row, "VLCOBRADO"));
    }

    const int marks = static_cast<int>(itemShape.columns.size());
    for (const qint64 key : unit.items) {
        if (!itemRows.contains(key) || journaled(tr, itemShape.table, key).isValid())
            continue;
        const QList<QVariant>& values = itemRows[key];
        const QList<QVariant> row = values.mid(0, marks);
        journal(tr, itemShape.table, key, copyRow(tr, itemShape.table, row, itemShape.columns));
        ++moved.items;
        noteShift(column(itemShape, row, "NRAFCAIXA"));
        const Money charged = data::moneyOf(column(itemShape, row, "VLTOTALCOBRADO"));
        moved.amount = moved.amount + charged;

        const Quantity sold = data::quantityOf(column(itemShape, row, "QTD"));
        Quantity take = sold;
        if (values.value(marks).toString() == QStringLiteral("S"))
            take = sold - takeReservation(tr, values.value(marks + 2), unit.sale, values.value(marks + 1));
        const QVariant product = column(itemShape, row, "CODPROD");
        const QVariant unitProfit = tr.queryValue(QStringLiteral("select VLPU from PRODUTO where CODPROD = ?"), {product});
        if (!unitProfit.isValid())
            continue; // the product is gone: the item moves without it
        const Money discount = data::moneyOf(column(itemShape, row, "VL_TOT_DESC"));
        const Money surcharge = data::moneyOf(column(itemShape, row, "VL_TOT_ACRES"));
        const Money profit = (data::moneyOf(unitProfit) * sold + (surcharge - discount)).roundedTo2();
        tr.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - ?, QTDVENDIDA = QTDVENDIDA + ?, "
                                  "VLVZSVENDIDO = VLVZSVENDIDO + ?, SOMADESCAPLIC = SOMADESCAPLIC + ?, "
                                  "SOMAACRESAPLIC = SOMAACRESAPLIC + ?, VLLUCROVENDIDO = VLLUCROVENDIDO + ? "
                                  "where CODPROD = ?"),
                   {QVariant::fromValue(take), QVariant::fromValue(sold), QVariant::fromValue(charged),
                    QVariant::fromValue(discount), QVariant::fromValue(surcharge), QVariant::fromValue(profit), product});
    }

    for (const qint64 key : unit.customers) {
        if (!customerRows.contains(key) || journaled(tr, QStringLiteral("VENDAS_CLIENTE"), key).isValid())
            continue;
        const QList<QVariant>& row = customerRows[key];
        tr.execute(QStringLiteral("update CLIENTE set CREDUS = coalesce(CREDUS, 0) + ?, "
                                  "CREDREST = coalesce(LIMCRED, 0) - (coalesce(CREDUS, 0) + ?), "
                                  "VL_PG_EM_COMPRAS = coalesce(VL_PG_EM_COMPRAS, 0) + ? where CODCLI = ?"),
                   {row[1], row[1], row[2], row[0]});
        journal(tr, QStringLiteral("VENDAS_CLIENTE"), key, QVariant());
    }

    if (moved.shift != 0)
        moved.shiftClosed = !tr.queryValue(QStringLiteral("select 1 from AFCAIXA_TMP where COD_AFCAIXA = ?"),
                                           {moved.shift})
                                 .isValid();
    work.commit();
}

QVariant OfflineHandback::journaled(data::Transaction& tr, const QString& table, qint64 localKey)
{
    return tr.queryValue(QStringLiteral("select coalesce(CODSERV, 0) from SINC_ORIGEM "
                                        "where ORIGEM = ? and TABELA = ? and CODLOCAL = ?"),
                         {m_origin, table, localKey});
}

void OfflineHandback::journal(data::Transaction& tr, const QString& table, qint64 localKey, const QVariant& serverKey)
{
    tr.execute(QStringLiteral("insert into SINC_ORIGEM (ORIGEM, TABELA, CODLOCAL, CODSERV, NRMAQ, DTCAD) "
                              "values (?, ?, ?, ?, ?, ?)"),
               {m_origin, table, localKey, serverKey, m_machine > 0 ? QVariant(m_machine) : QVariant(),
                QDateTime::currentDateTime()});
}

qint64 OfflineHandback::copyRow(data::Transaction& tr, const QString& table, const QList<QVariant>& values,
                                const QStringList& columns)
{
    const QString key = m_server.metadata(table).keyColumn;
    const qint64 serverKey = tr.queryValue(QStringLiteral("select gen_id(") + table + QStringLiteral(", 1) from RDB$DATABASE"))
                                 .toLongLong();
    QStringList marks{QStringLiteral("?")};
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QVariantList params{serverKey};
    params.append(values);
    tr.execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") + key + QStringLiteral(", ")
                   + columns.join(QStringLiteral(", ")) + QStringLiteral(") values (") + marks.join(QStringLiteral(", "))
                   + QStringLiteral(")"),
               params);
    return serverKey;
}

// "CX12-CB3": each cash entry moved to the server is named by the server's
// key; entries of the server and bank entries stay as they were.
QString OfflineHandback::repointCashLinks(data::Transaction& tr, const QString& links, const QHash<qint64, qint64>& moved)
{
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
        else if (const QVariant earlier = journaled(tr, QStringLiteral("CAIXA"), localKey); earlier.isValid())
            piece = QStringLiteral("CX") + QString::number(earlier.toLongLong());
    }
    return pieces.join(QLatin1Char('-'));
}

// The stock the server still holds reserved for an item (its journal entry,
// which the sale's booking ends); zero when the entry is gone (given back by
// the terminal's settling), so the item's stock is taken again.
Quantity OfflineHandback::takeReservation(data::Transaction& tr, const QVariant& machine, qint32 sale, const QVariant& id)
{
    if (!id.isValid())
        return {};
    const QVariant terminal = machine.isValid() ? machine : QVariant(m_machine);
    const QVariant held = tr.queryValue(QStringLiteral("select QTD from RESERVAS_ESTQ "
                                                       "where NRMAQ = ? and NRVENDA = ? and ID_RESERVA = ?"),
                                        {terminal, sale, id});
    if (!held.isValid())
        return {};
    if (tr.execute(QStringLiteral("delete from RESERVAS_ESTQ where NRMAQ = ? and NRVENDA = ? and ID_RESERVA = ? and QTD = ?"),
                   {terminal, sale, id, held})
        != 1)
        return {};
    return data::quantityOf(held);
}

QString OfflineHandback::closedShiftsText(const Result& result)
{
    if (result.closedShifts.isEmpty())
        return {};
    QString text = QStringLiteral("Foram enviados ao servidor lançamentos feitos sem conexão em turnos "
                                  "que já estavam fechados:");
    for (const ClosedShift& c : result.closedShifts)
        text += QStringLiteral("\r\nTurno ") + QString::number(c.shift) + QStringLiteral(": ") + core::ptbr::money(c.amount);
    text += QStringLiteral("\r\nConfira o fechamento desses turnos.");
    return text;
}

} // namespace synchronization
