#pragma once

#include "table_metadata.h"
#include "trigram_index.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace data {

class Connection;

// How a search value is matched against the chosen column.
enum class MatchOption { Contains, StartsWith, Equals };

// A column a search screen offers, with the caption its list shows.
struct SearchColumn {
    QString column;
    QString caption;
};

// What the user asked for on a search screen. Columns are positions in the
// screen's own list, so no typed text ever names a column.
struct SearchCriteria {
    int column = -1; // -1: none chosen
    MatchOption option = MatchOption::Contains;
    QString value;
    std::optional<QDate> from; // date columns: the first day
    std::optional<QDate> to;   // and the last day, included whole
    int order = 0;             // position in the same list
    // Other columns: narrowed to the from–to days of the query's period column.
    bool period = false;
};

// Why a search cannot run: the text to show and the control to correct.
struct SearchProblem {
    enum class Input { Column, Value, StartDate, EndDate };
    Input input;
    bool isError = false; // shown with the error icon under "Erro", else as a warning under "Atenção"
    QString text;
};

// A select over the table with its bound values, and the count of the same rows.
struct SearchStatement {
    QString select;
    QString count;
    QVariantList params;
    QString source; // " from … where …" of the rows, for other aggregates over them
};

// Builds the statements of a search screen over one table. The column and
// the order come from the screen's list; the typed value is always bound:
// "contains" and "starts with" match '%', '_' and quotes literally, numbers
// are compared as the database writes them (decimal point) or, for "equals",
// by value, and a date range takes the whole last day.
class SearchQuery {
public:
    // standingCondition: a fixed condition every statement keeps (no
    // values); periodColumn: the date column a period narrows other
    // searches by.
    SearchQuery(TableMetadata table, QList<SearchColumn> columns, QString standingCondition = {},
                QString periodColumn = {});

    const QList<SearchColumn>& columns() const { return m_columns; }
    bool isDateColumn(int position) const;

    // The first thing wrong with the criteria, if any.
    std::optional<SearchProblem> check(const SearchCriteria& criteria) const;
    // Rows matching the criteria (which must pass check()).
    SearchStatement build(const SearchCriteria& criteria) const;
    // The same rows; "contains" on a column with a trigram index reads only
    // the rows holding the text's rarest piece, when one is rare enough
    // (asked of `connection`).
    SearchStatement build(const SearchCriteria& criteria, Connection& connection) const;
    // Every row, in the given order.
    SearchStatement all(int order) const;
    // No row (a grid with its columns and nothing found yet).
    SearchStatement none() const;
    // The count and the sum of a column of the rows a statement of this
    // query selects, as its `select`.
    static SearchStatement sumOf(const SearchStatement& rows, const QString& column);

    // text with the LIKE escape character, '%' and '_' escaped by '\'.
    static QString escapeLike(const QString& text);

private:
    SearchStatement build(const SearchCriteria& criteria, const std::optional<QString>& piece) const;
    ColumnType typeAt(int position) const;
    QString orderBy(int order) const;
    // " from TABLE where …" with the standing condition joined to `where`;
    // throughIndex: the table joined to the keys of one piece (bound first).
    QString from(const QString& where, bool throughIndex = false) const;
    std::optional<SearchProblem> checkPeriod(const SearchCriteria& criteria) const;

    TableMetadata m_table;
    QList<SearchColumn> m_columns;
    QString m_standingCondition;
    QString m_periodColumn;
    std::optional<TrigramIndex> m_index;
};

} // namespace data
