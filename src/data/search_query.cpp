/*
 * Turns a search screen's criteria into parameterised SQL over one table. check() reports the
 * first problem in the criteria, and build() must only run after it passes, since it dereferences
 * the dates and the number that check() vouched for. Each build puts together a where clause and
 * its values in matching order. from() then adds the standing condition and, when a trigram piece
 * is given, swaps the table for the index's joined source and binds the piece before every other
 * value. all(), none() and sumOf() reuse the same select, count and source shape.
 */
#include "search_query.h"

#include "connection.h"

#include "core/money.h"
#include "core/ptbr.h"
#include "core/quantity.h"

#include <QDateTime>
#include <QStringList>

namespace data {

namespace {

using Kind = ColumnType::Kind;

// Long enough for any escaped value a search field takes.
const QString PatternParam = QStringLiteral("cast(? as varchar(400))");

bool isNumber(const ColumnType& type) { return type.kind == Kind::Integer || type.kind == Kind::Decimal; }

bool isMoment(const ColumnType& type) { return type.kind == Kind::Date || type.kind == Kind::Timestamp; }

// "1.234,5" as the database writes the number: "1234.5". A text without a
// decimal comma is kept as typed (a code or a fragment of digits).
QString numberFragment(QString text)
{
    // A text without a comma, such as "123" or "12.3", passes unchanged; "1.234,5" loses its
    // thousands dot and its comma becomes the decimal point, giving "1234.5".
    if (!text.contains(QLatin1Char(',')))
        return text;
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// The typed number as the column's value; nothing when it is not one.
std::optional<QVariant> numberValue(const QString& text, const ColumnType& type)
{
    // parseDecimalUnits gives the text as an integer count of fixed-point units, or nothing when
    // the text is not a number.
    const std::optional<std::int64_t> units = core::ptbr::parseDecimalUnits(text.trimmed());
    if (!units)
        return std::nullopt;
    if (type.kind == Kind::Integer) {
        // An integer column takes only whole values: units that are not a multiple of Money::Scale
        // mean a typed fraction, so the text counts as no number and check() reports it.
        if (*units % core::Money::Scale != 0)
            return std::nullopt;
        return QVariant(static_cast<qlonglong>(*units / core::Money::Scale));
    }
    // Three decimals mark a quantity column; every other decimal column is compared as money.
    if (type.scale == 3)
        return QVariant::fromValue(core::Quantity::fromUnits(*units));
    return QVariant::fromValue(core::Money::fromUnits(*units));
}

// A moment column's bound for the start of a day.
QVariant dayStart(const QDate& day, const ColumnType& type)
{
    // Timestamp columns get midnight of the day, so a range on them takes in the times within the
    // day; date columns take the date itself.
    return type.kind == Kind::Timestamp ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant(day);
}

} // namespace

SearchQuery::SearchQuery(TableMetadata table, QList<SearchColumn> columns, QString standingCondition,
                         QString periodColumn)
    : m_table(std::move(table)), m_columns(std::move(columns)), m_standingCondition(std::move(standingCondition)),
      m_periodColumn(std::move(periodColumn)), m_index(TrigramIndex::of(m_table.table))
{
}

QString SearchQuery::from(const QString& where, bool throughIndex) const
{
    // The caller's condition comes first and the standing one is joined after it with "and"; with
    // neither, no where clause is written.
    QStringList conditions;
    if (!where.isEmpty())
        conditions << where;
    if (!m_standingCondition.isEmpty())
        conditions << m_standingCondition;
    return QStringLiteral(" from ") + (throughIndex ? m_index->joinedSource() : m_table.table) +
           (conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")));
}

ColumnType SearchQuery::typeAt(int position) const { return m_table.typeOf(m_columns.at(position).column); }

bool SearchQuery::isDateColumn(int position) const
{
    // Bounds are checked here, so an out-of-range position simply counts as not a date column.
    return position >= 0 && position < m_columns.size() && isMoment(typeAt(position));
}

QString SearchQuery::escapeLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    // Each backslash, '%' and '_' gets a leading backslash, so "a_b%" becomes "a\_b\%", which
    // build() matches with escape '\'.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

std::optional<SearchProblem> SearchQuery::check(const SearchCriteria& criteria) const
{
    using Input = SearchProblem::Input;
    // Position -1 (nothing chosen) and any position past the list both stop here, before any other
    // check reads the column.
    if (criteria.column < 0 || criteria.column >= m_columns.size())
        return SearchProblem{Input::Column, false, QStringLiteral("Selecione um campo de pesquisa!")};
    // A date column needs only the period; its value text is never looked at.
    if (isDateColumn(criteria.column))
        return checkPeriod(criteria);
    // The period is checked only when the query has a period column; without one, criteria.period
    // is ignored here and in build().
    if (criteria.period && !m_periodColumn.isEmpty())
        if (auto problem = checkPeriod(criteria))
            return problem;
    if (criteria.value.isEmpty())
        return SearchProblem{Input::Value, false, QStringLiteral("Informe um valor de pesquisa!")};
    const ColumnType type = typeAt(criteria.column);
    // Only "equals" needs a real number; "contains" and "starts with" match fragments of digits as
    // text.
    if (criteria.option == MatchOption::Equals && isNumber(type) && !numberValue(criteria.value, type))
        return SearchProblem{Input::Value, false, QStringLiteral("Informe um número como valor de pesquisa!")};
    return std::nullopt;
}

std::optional<SearchProblem> SearchQuery::checkPeriod(const SearchCriteria& criteria) const
{
    using Input = SearchProblem::Input;
    if (!criteria.from)
        return SearchProblem{Input::StartDate, false, QStringLiteral("Data Inicial não informada!")};
    if (!criteria.to)
        return SearchProblem{Input::EndDate, false, QStringLiteral("Data Final não informada!")};
    // Only this case is flagged as an error; the missing-date cases are warnings.
    if (*criteria.from > *criteria.to)
        return SearchProblem{Input::StartDate, true, QStringLiteral("Data Inicial maior que Data Final!")};
    return std::nullopt;
}

QString SearchQuery::orderBy(int order) const
{
    // Any position outside the list, negatives included, falls back to the first column, so the
    // list must not be empty.
    const int position = order >= 0 && order < m_columns.size() ? order : 0;
    return QStringLiteral(" order by ") + m_columns.at(position).column;
}

SearchStatement SearchQuery::build(const SearchCriteria& criteria) const { return build(criteria, std::nullopt); }

SearchStatement SearchQuery::build(const SearchCriteria& criteria, Connection& connection) const
{
    // The index is used only for "contains" on exactly the indexed column. rarestPiece may still
    // give nothing, and then the plain statement is built.
    const bool indexed = m_index && criteria.option == MatchOption::Contains && criteria.column >= 0 &&
                         m_columns.at(criteria.column).column == m_index->column;
    return build(criteria, indexed ? m_index->rarestPiece(connection, criteria.value) : std::nullopt);
}

SearchStatement SearchQuery::build(const SearchCriteria& criteria, const std::optional<QString>& piece) const
{
    const QString column = m_columns.at(criteria.column).column;
    const ColumnType type = typeAt(criteria.column);
    QString where;
    QVariantList params;
    if (isMoment(type)) {
        // The column may hold a time of day: the last day counts up to its end.
        where = column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?");
        params << dayStart(*criteria.from, type) << dayStart(criteria.to->addDays(1), type);
    } else if (criteria.option == MatchOption::Equals) {
        if (isNumber(type)) {
            where = column + QStringLiteral(" = ?");
            // numberValue cannot fail here, because check() rejected any text that is not a number
            // for this column.
            params << *numberValue(criteria.value, type);
        } else {
            where = column + QStringLiteral(" = ") + PatternParam;
            params << criteria.value;
        }
    } else {
        const bool number = isNumber(type);
        // Numbers are matched against their text as the database casts them, so "contains 12,5"
        // binds '%12.5%'.
        const QString subject = number ? QStringLiteral("cast(%1 as varchar(40))").arg(column) : column;
        const QString text = number ? numberFragment(criteria.value) : criteria.value;
        // Only text columns use "starting with"; a number with "starts with" goes through like
        // with no leading '%'.
        if (criteria.option == MatchOption::StartsWith && !number) {
            // Matches literally and can use the column's index.
            where = subject + QStringLiteral(" starting with ") + PatternParam;
            params << text;
        } else {
            const QString lead = criteria.option == MatchOption::Contains ? QStringLiteral("%") : QString();
            where = subject + QStringLiteral(" like ") + PatternParam + QStringLiteral(" escape '\\'");
            // The value is escaped first, so its own '%' and '_' match literally: "contains ab"
            // binds '%ab%'.
            params << lead + escapeLike(text) + QStringLiteral("%");
        }
    }
    // A date column already carries its own range, so the period is added only to other columns,
    // with bounds built from the period column's own type.
    if (criteria.period && !m_periodColumn.isEmpty() && !isMoment(type)) {
        const ColumnType periodType = m_table.typeOf(m_periodColumn);
        where += QStringLiteral(" and %1 >= ? and %1 < ?").arg(m_periodColumn);
        params << dayStart(*criteria.from, periodType) << dayStart(criteria.to->addDays(1), periodType);
    }
    // The index join's placeholder comes before every placeholder of the where clause, so the
    // piece goes first in the values.
    if (piece)
        params.prepend(*piece);
    const QString source = from(where, piece.has_value());
    const QString columns = piece ? QStringLiteral("select %1.*").arg(m_table.table) : QStringLiteral("select *");
    // select and count share the same source and values, so the count always describes the same
    // rows.
    return {columns + source + orderBy(criteria.order), QStringLiteral("select count(*)") + source, params, source};
}

SearchStatement SearchQuery::all(int order) const
{
    const QString source = from({});
    return {
        QStringLiteral("select *") + source + orderBy(order), QStringLiteral("select count(*)") + source, {}, source};
}

SearchStatement SearchQuery::none() const
{
    // The standing condition is left out; "1 = 0" alone yields no rows while keeping the table's
    // columns.
    const QString source = QStringLiteral(" from ") + m_table.table + QStringLiteral(" where 1 = 0");
    return {QStringLiteral("select *") + source, QStringLiteral("select count(*)") + source, {}, source};
}

SearchStatement SearchQuery::sumOf(const SearchStatement& rows, const QString& column)
{
    // No count statement is built; the rows' values still fit, because their source and its
    // placeholders are reused unchanged.
    return {QStringLiteral("select count(*), sum(%1)").arg(column) + rows.source, {}, rows.params, rows.source};
}

} // namespace data
