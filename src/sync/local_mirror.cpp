/*
 * Copies server tables into the terminal's local database. run() first raises the local sale
 * counter, then walks mirroredTables() in order. It reports each table's position to SyncProgress
 * and copies that table, then any tables listed alongside it under the same shown name.
 * copyTable() works out the shared columns with the key first and tries merge(), an ordered
 * side-by-side diff in one local transaction. It falls back to replace(), which deletes every row
 * and copies them all, when the table has no key or merge() hits a unique violation. Either way,
 * the table's generator is then set to the highest key copied.
 */
#include "sync/local_mirror.h"

#include "data/connection.h"
#include "data/db_error.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "sync/sync_progress.h"

#include <QStringList>

#include <memory>

namespace synchronization {

namespace {

// The position is updated every 500 rows and once more at the end of each table.
constexpr int ProgressStep = 500;

} // namespace

const std::vector<MirroredTable>& mirroredTables()
{
    // A function-local static, built once on first call; its order is the order run() copies in.
    static const std::vector<MirroredTable> tables{
        {QStringLiteral("CLIENTE"), QStringLiteral("Clientes")},
        {QStringLiteral("PRODUTO"), QStringLiteral("Produtos")},
        {QStringLiteral("CAU"), QStringLiteral("CAU")},
        // The bank accounts a debit card is booked to go with the operators.
        {QStringLiteral("OPCARTAO"), QStringLiteral("Cartões"), {QStringLiteral("CB")}},
        {QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
        {QStringLiteral("AFCAIXA"), QStringLiteral("Abertura/Fechamento do Caixa")},
        {QStringLiteral("AFCAIXA_ULT"), QStringLiteral("Abertura/Fechamento do Caixa")},
        {QStringLiteral("AFCAIXA_TMP"), QStringLiteral("Abertura/Fechamento do Caixa")},
        {QStringLiteral("CADCAIXAS"), QStringLiteral("Caixas")},
        {QStringLiteral("MSGCF"), QStringLiteral("Mensagem Cupom")},
    };
    return tables;
}

LocalMirror::LocalMirror(data::Connection& server, data::Connection& local, SyncProgress& progress)
    : m_server(server), m_local(local), m_progress(progress)
{
}

void LocalMirror::run()
{
    raiseSaleCounter();
    const std::vector<MirroredTable>& tables = mirroredTables();
    // Tables alongside another don't add to the count: while OPCARTAO and then CB are copied,
    // progress shows the same step, 4 of 10.
    const int count = static_cast<int>(tables.size());
    for (int i = 0; i < count; ++i) {
        const MirroredTable& table = tables[static_cast<size_t>(i)];
        m_progress.tableStarts(i + 1, count);
        copyTable(table);
        for (const QString& other : table.alongside)
            copyTable({other, table.shownName});
    }
    m_progress.setStatus(QStringLiteral("Sincronização concluída."));
}

void LocalMirror::raiseSaleCounter()
{
    // The same query runs on both sides. When the server gives no valid value, the local counter
    // is left untouched.
    const QString sql = QStringLiteral("select max(NRVENDA) from NRVENDA");
    const QVariant server = m_server.queryValue(sql);
    if (!server.isValid())
        return;
    const qint64 value = server.toLongLong();
    data::UnitOfWork work(m_local);
    data::Transaction& tr = work.transaction();
    const QVariant local = tr.queryValue(sql);
    // With no local value, a row is inserted. Otherwise only local values below the server's are
    // raised: server 120 and local 100 gives 120; local 130 stays 130, so the counter is never
    // lowered.
    if (!local.isValid())
        tr.execute(QStringLiteral("insert into NRVENDA (NRVENDA) values (?)"), {value});
    else if (local.toLongLong() < value)
        tr.execute(QStringLiteral("update NRVENDA set NRVENDA = ? where NRVENDA < ?"), {value, value});
    work.commit();
}

int LocalMirror::copyTable(const MirroredTable& table)
{
    const data::TableMetadata serverTable = m_server.metadata(table.table);
    const data::TableMetadata localTable = m_local.metadata(table.table);
    // The key comes from the local metadata. The columns keep the server's order, but only those
    // the local table also has, all upper-cased.
    Copy copy{table, {}, localTable.keyColumn.toUpper()};
    for (const QString& column : serverTable.columns)
        if (localTable.hasColumn(column))
            copy.columns << column.toUpper();
    // The key first, so rows of both sides can be matched.
    if (!copy.key.isEmpty()) {
        // For example, NOME, CODCLI, CIDADE with key CODCLI becomes CODCLI, NOME, CIDADE.
        // select(), insert() and merge() all rely on column 0 being the key.
        copy.columns.removeAll(copy.key);
        copy.columns.prepend(copy.key);
    }

    qint64 highestKey = 0;
    // -1 means nothing was copied yet. It stays so for a keyless table or after a swallowed unique
    // violation, and replace() then runs.
    int copied = -1;
    if (!copy.key.isEmpty()) {
        // When merge() throws, commit() is skipped and this unit of work goes out of scope before
        // replace() opens its own.
        data::UnitOfWork work(m_local);
        try {
            copied = merge(work.transaction(), copy, highestKey);
            work.commit();
        } catch (const data::DbError& e) {
            // Rows changed on the server may swap unique values (names,
            // barcodes) that no order of single-row changes can pass through.
            if (e.kind() != data::DbError::Kind::UniqueViolation)
                throw;
        }
    }
    // Because replace() deletes every local row first, its inserts can't collide with old unique
    // values the way single-row updates can.
    if (copied < 0) {
        data::UnitOfWork work(m_local);
        copied = replace(work.transaction(), copy, highestKey);
        work.commit();
    }
    // The table's generator (named as the table) continues after the highest
    // key, whatever order the rows came in.
    m_local.write([&](data::Transaction& t) {
        // gen_id(G, x - gen_id(G, 0)) adds the difference between the target and the current
        // value. A generator at 40 with highestKey 25 gets -15 and ends at 25. A keyless table
        // leaves highestKey at 0, so its generator goes to 0.
        t.queryValue(QStringLiteral("select gen_id(") + table.table + QStringLiteral(", cast(? as bigint) - gen_id(") +
                         table.table + QStringLiteral(", 0)) from RDB$DATABASE"),
                     {highestKey});
    });
    return copied;
}

QString LocalMirror::Copy::select(bool ordered) const
{
    // Key order is needed only by merge(); replace() reads unordered.
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table.table +
           (ordered ? QStringLiteral(" order by ") + key : QString());
}

QString LocalMirror::Copy::insert() const
{
    // One marker per column in the same order, so bind index i matches column i of select().
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("insert into ") + table.table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

void LocalMirror::startCopy(const Copy& copy)
{
    // The range is the server's row count from a separate count query, read before the copy
    // itself.
    m_progress.setStatus(QStringLiteral("Sincronizando ") + copy.table.shownName);
    m_progress.setRange(
        m_server.readTransaction().queryValue(QStringLiteral("select count(*) from ") + copy.table.table).toInt());
    m_progress.setPosition(0);
}

// Every local row deleted, every server row copied.
int LocalMirror::replace(data::Transaction& tr, const Copy& copy, qint64& highestKey)
{
    // The delete is shown as a one-step range going from 0 to 1 before the copy's own range
    // starts.
    m_progress.setStatus(QStringLiteral("Excluindo ") + copy.table.shownName);
    m_progress.setRange(1);
    tr.execute(QStringLiteral("delete from ") + copy.table.table);
    m_progress.setPosition(1);
    startCopy(copy);
    data::Statement read(m_server.readTransaction(), copy.select(false));
    data::Statement write(tr, copy.insert());
    read.execute();
    int copied = 0;
    highestKey = 0;
    while (read.next()) {
        // Binding by position works because the insert's columns are the select's columns in the
        // same order.
        for (int i = 0; i < copy.columns.size(); ++i)
            write.bind(i, read.value(i));
        write.execute();
        // Column 0 is the key; null keys are left out of the highest key.
        if (!copy.key.isEmpty() && !read.isNull(0))
            highestKey = std::max<qint64>(highestKey, data::integerOf(read.value(0)));
        // The position is set at 500, 1000 and so on, then once more after the loop.
        if (++copied % ProgressStep == 0)
            m_progress.setPosition(copied);
    }
    m_progress.setPosition(copied);
    return copied;
}

// The same result as replace(), writing only what differs: both tables are
// read in key order side by side; a row only the terminal has is deleted, one
// only the server has is inserted, one that differs is rewritten.
int LocalMirror::merge(data::Transaction& tr, const Copy& copy, qint64& highestKey)
{
    m_progress.setStatus(QStringLiteral("Excluindo ") + copy.table.shownName);
    startCopy(copy);
    // n counts the key too, at index 0.
    const int n = static_cast<int>(copy.columns.size());
    // Both sides must be read in key order for the side-by-side walk to match rows.
    data::Statement server(m_server.readTransaction(), copy.select(true));
    // Read outside the writing transaction, so rows it inserts never turn up.
    data::Statement local(m_local.browseTransaction(), copy.select(true));
    QStringList assignments;
    // The SET list skips column 0. The key goes last, as the WHERE parameter.
    for (int i = 1; i < n; ++i)
        assignments << copy.columns[i] + QStringLiteral(" = ?");
    const QString insertSql = copy.insert();
    const QString updateSql = QStringLiteral("update ") + copy.table.table + QStringLiteral(" set ") +
                              assignments.join(QStringLiteral(", ")) + QStringLiteral(" where ") + copy.key +
                              QStringLiteral(" = ?");
    const QString deleteSql = QStringLiteral("delete from ") + copy.table.table + QStringLiteral(" where ") + copy.key +
                              QStringLiteral(" = ?");
    // Statements are prepared only on first use, so a table that needs no deletes never prepares
    // one.
    std::unique_ptr<data::Statement> insert, update, remove;
    const auto prepared = [&tr](std::unique_ptr<data::Statement>& st, const QString& sql) -> data::Statement& {
        if (!st)
            st = std::make_unique<data::Statement>(tr, sql);
        return *st;
    };
    server.execute();
    local.execute();
    bool serverRow = server.next();
    bool localRow = local.next();
    int copied = 0;
    highestKey = 0;
    while (serverRow || localRow) {
        // 0 stands in for an exhausted side. It is never compared, because each branch tests the
        // row flags first.
        const qint64 serverKey = serverRow ? data::integerOf(server.value(0)) : 0;
        const qint64 localKey = localRow ? data::integerOf(local.value(0)) : 0;
        // A local key below the server's, or any local row after the server runs out, exists only
        // locally. It is deleted and only the local cursor moves. For example, with server keys
        // 1,2,4 and local 1,3,4: 1 is compared, 2 is inserted, 3 is deleted, and 4 is compared.
        if (localRow && (!serverRow || localKey < serverKey)) {
            prepared(remove, deleteSql).bind(0, local.value(0));
            remove->execute();
            localRow = local.next();
            continue;
        }
        if (!localRow || serverKey < localKey) {
            data::Statement& st = prepared(insert, insertSql);
            for (int i = 0; i < n; ++i)
                st.bind(i, server.value(i));
            st.execute();
        } else {
            // Columns after the key are compared with QVariant equality; equal rows write nothing.
            bool same = true;
            for (int i = 1; same && i < n; ++i)
                same = server.value(i) == local.value(i);
            if (!same) {
                data::Statement& st = prepared(update, updateSql);
                for (int i = 1; i < n; ++i)
                    st.bind(i - 1, server.value(i));
                // The key is bound last, to match the WHERE parameter.
                st.bind(n - 1, server.value(0));
                st.execute();
            }
            localRow = local.next();
        }
        // Only server rows advance highestKey and copied; deletes don't. So the count returned
        // matches what replace() would return.
        highestKey = std::max(highestKey, serverKey);
        serverRow = server.next();
        if (++copied % ProgressStep == 0)
            m_progress.setPosition(copied);
    }
    m_progress.setPosition(copied);
    return copied;
}

} // namespace synchronization
