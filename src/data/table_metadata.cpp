/*
 * Reads a table's column names, column types and primary key column from the Firebird system
 * tables inside the caller's transaction. Raw RDB$FIELDS type codes are mapped to ColumnType. An
 * unknown table or one without a primary key raises DbError instead of returning partial metadata.
 */
#include "table_metadata.h"

#include "db_error.h"
#include "statement.h"
#include "transaction.h"

namespace data {

namespace {

// RDB$FIELDS.RDB$FIELD_TYPE codes.
ColumnType columnType(int fieldType, int scale, int characterLength)
{
    using Kind = ColumnType::Kind;
    switch (fieldType) {
    case 7:  // SMALLINT
    case 8:  // INTEGER
    case 16: // BIGINT, and NUMERIC/DECIMAL stored in it
        // A negative scale marks an exact numeric kept in an integer: NUMERIC(18,2) is stored as
        // BIGINT with scale -2 and becomes Decimal with scale 2.
        if (scale < 0)
            return {Kind::Decimal, 0, -scale};
        return {Kind::Integer};
    case 14: // CHAR
    case 37: // VARCHAR
        return {Kind::Text, characterLength};
    case 12:
        return {Kind::Date};
    case 13:
        return {Kind::Time};
    case 35:
        return {Kind::Timestamp};
    case 261:
        return {Kind::Blob};
    default:
        // Any other code, including floating types, is reported as Other, so screens get no
        // specific editor for it.
        return {Kind::Other};
    }
}

} // namespace

TableMetadata TableMetadata::read(Transaction& tr, const QString& table)
{
    TableMetadata m;
    // Unquoted names are stored upper-case in RDB$RELATION_NAME, so the lookup and the stored name
    // both use that form.
    m.table = table.toUpper();
    // trim() strips the blank padding of the CHAR system-table name columns. Rows come in
    // RDB$FIELD_POSITION order, which is the order kept in columns.
    Statement cols(tr, QStringLiteral("select trim(r.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SCALE, "
                                      "f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r "
                                      "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                      "where r.RDB$RELATION_NAME = ? order by r.RDB$FIELD_POSITION"));
    cols.bind(0, m.table);
    cols.execute();
    while (cols.next()) {
        const QString name = cols.value(0).toString();
        m.columns << name;
        // Type and scale are always filled in. A non-text column has a null character length,
        // which toInt() reads as 0.
        m.types.insert(name, columnType(cols.value(1).toInt(), cols.value(2).toInt(), cols.value(3).toInt()));
    }
    // No rows means no such relation under the upper-cased name.
    if (m.columns.isEmpty())
        throw DbError(QStringLiteral("Tabela desconhecida: %1").arg(m.table));

    // Takes only the first segment of the primary key index, so a composite key yields just its
    // leading column.
    m.keyColumn =
        tr.queryValue(
              QStringLiteral(
                  "select first 1 trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c "
                  "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                  "where c.RDB$RELATION_NAME = ? and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' order by s.RDB$FIELD_POSITION"),
              {m.table})
            .toString();
    // A null result from queryValue converts to an empty string here.
    if (m.keyColumn.isEmpty())
        throw DbError(QStringLiteral("Tabela sem chave primária: %1").arg(m.table));
    return m;
}

} // namespace data
