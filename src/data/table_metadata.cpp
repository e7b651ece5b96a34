#include "table_metadata.h"

#include "db_error.h"
#include "statement.h"
#include "transaction.h"

namespace data {

TableMetadata TableMetadata::read(Transaction& tr, const QString& table)
{
    TableMetadata m;
    m.table = table.toUpper();
    Statement cols(tr, QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                                      "where RDB$RELATION_NAME = ? order by RDB$FIELD_POSITION"));
    cols.bind(0, m.table);
    cols.execute();
    while (cols.next())
        m.columns << cols.value(0).toString();
    if (m.columns.isEmpty())
        throw DbError(QStringLiteral("Tabela desconhecida: %1").arg(m.table));

    m.keyColumn = tr.queryValue(QStringLiteral(
        "select first 1 trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c "
        "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
        "where c.RDB$RELATION_NAME = ? and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' order by s.RDB$FIELD_POSITION"),
        {m.table}).toString();
    if (m.keyColumn.isEmpty())
        throw DbError(QStringLiteral("Tabela sem chave primária: %1").arg(m.table));
    return m;
}

} // namespace data
