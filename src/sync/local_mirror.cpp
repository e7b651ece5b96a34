#include "sync/local_mirror.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "sync/sync_progress.h"

#include <QStringList>

namespace synchronization {

namespace {

constexpr int ProgressStep = 500;

} // namespace

const std::vector<MirroredTable>& mirroredTables()
{
    static const std::vector<MirroredTable> tables{
        {QStringLiteral("CLIENTE"), QStringLiteral("Clientes")},
        {QStringLiteral("PRODUTO"), QStringLiteral("Produtos")},
        {QStringLiteral("CAU"), QStringLiteral("CAU")},
        {QStringLiteral("OPCARTAO"), QStringLiteral("Cartões")},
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
    : m_server(server)
    , m_local(local)
    , m_progress(progress)
{
}

void LocalMirror::run(const QString& tablePrefix)
{
    raiseSaleCounter();
    const std::vector<MirroredTable>& tables = mirroredTables();
    const int count = static_cast<int>(tables.size());
    for (int i = 0; i < count; ++i) {
        m_progress.setStatus(tablePrefix + QString::number(i + 1) + QStringLiteral(" de ") + QString::number(count));
        copyTable(tables[static_cast<size_t>(i)]);
    }
    m_progress.setStatus(QStringLiteral("Sincronização concluída."));
}

void LocalMirror::raiseSaleCounter()
{
    const QString sql = QStringLiteral("select max(NRVENDA) from NRVENDA");
    const QVariant server = m_server.queryValue(sql);
    if (!server.isValid())
        return;
    const qint64 value = server.toLongLong();
    data::UnitOfWork work(m_local);
    data::Transaction& tr = work.transaction();
    const QVariant local = tr.queryValue(sql);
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
    QStringList columns;
    for (const QString& column : serverTable.columns)
        if (localTable.hasColumn(column))
            columns << column;
    const QString list = columns.join(QStringLiteral(", "));
    const int keyIndex = columns.indexOf(localTable.keyColumn);

    data::UnitOfWork work(m_local);
    data::Transaction& tr = work.transaction();
    m_progress.setStatus(QStringLiteral("Excluindo ") + table.shownName);
    m_progress.setRange(1);
    tr.execute(QStringLiteral("delete from ") + table.table);
    m_progress.setPosition(1);

    m_progress.setStatus(QStringLiteral("Sincronizando ") + table.shownName);
    data::Transaction& source = m_server.readTransaction();
    m_progress.setRange(source.queryValue(QStringLiteral("select count(*) from ") + table.table).toInt());
    m_progress.setPosition(0);
    data::Statement read(source, QStringLiteral("select ") + list + QStringLiteral(" from ") + table.table);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    data::Statement write(tr, QStringLiteral("insert into ") + table.table + QStringLiteral(" (") + list
                                  + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    read.execute();
    int copied = 0;
    qint64 highestKey = 0;
    while (read.next()) {
        for (int i = 0; i < columns.size(); ++i)
            write.bind(i, read.value(i));
        write.execute();
        if (keyIndex >= 0 && !read.isNull(keyIndex))
            highestKey = std::max<qint64>(highestKey, data::integerOf(read.value(keyIndex)));
        if (++copied % ProgressStep == 0)
            m_progress.setPosition(copied);
    }
    m_progress.setPosition(copied);
    work.commit();
    // The table's generator (named as the table) continues after the highest
    // key, whatever order the rows came in.
    m_local.write([&](data::Transaction& t) {
        t.queryValue(QStringLiteral("select gen_id(") + table.table + QStringLiteral(", cast(? as bigint) - gen_id(") + table.table
                         + QStringLiteral(", 0)) from RDB$DATABASE"),
                     {highestKey});
    });
    return copied;
}

} // namespace synchronization
