/*
 * Reads the small tables a product refers to: a name search with a row limit, a single name by
 * key, and the full list of units. The table and column names are built into the SQL text, while
 * the searched text and the key go through bound parameters.
 */
#include "catalogue/product_references.h"

#include "data/connection.h"
#include "data/search_query.h"
#include "data/statement.h"

namespace catalogue {

QList<Reference> referencesContaining(data::Connection& connection, const ReferencedTable& table, const QString& text,
                                      int limit)
{
    data::Statement query(
        connection.readTransaction(),
        QStringLiteral("select first %1 %2, %3 from %4 where %3 like cast(? as varchar(8191)) escape '\\' order by %3")
            .arg(QString::number(limit), table.keyColumn, table.nameColumn, table.table));
    // Surrounding % makes this a contains match: "cal" finds "Fiscal" and "calça".
    query.bind(0, QLatin1Char('%') + data::SearchQuery::escapeLike(text) + QLatin1Char('%'));
    query.execute();
    QList<Reference> found;
    while (query.next())
        found.append({query.value(0), query.value(1).toString()});
    return found;
}

std::optional<QString> referenceName(data::Connection& connection, const ReferencedTable& table, const QVariant& key)
{
    const QVariant name = connection.queryValue(
        QStringLiteral("select %1 from %2 where %3 = ?").arg(table.nameColumn, table.table, table.keyColumn), {key});
    // No row gives an invalid value, reported as no name.
    if (!name.isValid())
        return std::nullopt;
    return name.toString();
}

QList<UnitOfMeasure> unitsOfMeasure(data::Connection& connection)
{
    data::Statement query(connection.readTransaction(),
                          QStringLiteral("select SIGLA, DESCRICAO from UNIDMED order by SIGLA"));
    query.execute();
    QList<UnitOfMeasure> units;
    while (query.next())
        units.append({query.value(0).toString(), query.value(1).toString()});
    return units;
}

} // namespace catalogue
