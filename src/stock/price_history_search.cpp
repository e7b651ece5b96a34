/*
 * Checks and builds the searches of HISTPROD. check() walks the criteria in a fixed order and
 * returns the first problem it finds. That order is the column; for the adjustment date, both ends
 * of the period, their order and an end no later than today; else a non-empty value and then the
 * shared query's own check. matched() is applied both before checking and before building, so the
 * check sees the same match rule the search uses. where() builds the row and count statements of
 * the fixed listings from one from/where part.
 */
#include "stock/price_history_search.h"

namespace stock {

namespace {

using data::SearchProblem;
using Input = data::SearchProblem::Input;

const QString Table = QStringLiteral("HISTPROD");

// warning() and error() differ only in the flag they set on the problem.
SearchProblem warning(Input input, const QString& text) { return {input, false, text}; }
SearchProblem error(Input input, const QString& text) { return {input, true, text}; }

data::SearchCriteria matched(data::SearchCriteria c)
{
    // The product name matches by its beginning and every other column by equality; the period
    // flag is cleared.
    c.option = c.column == PriceHistorySearch::ProductName ? data::MatchOption::StartsWith : data::MatchOption::Equals;
    c.period = false;
    return c;
}

} // namespace

PriceHistorySearch::PriceHistorySearch(data::TableMetadata histprod) : m_query(std::move(histprod), columns()) {}

QList<data::SearchColumn> PriceHistorySearch::columns()
{
    return {{QStringLiteral("CODCAD"), QStringLiteral("0-Código do Reajuste")},
            {QStringLiteral("CODPROD"), QStringLiteral("1-Código do Produto")},
            {QStringLiteral("CODBARRAS"), QStringLiteral("2-Código de Barras")},
            {QStringLiteral("NMPROD"), QStringLiteral("3-Nome do Produto")},
            {QStringLiteral("DTNV"), QStringLiteral("4-Data do Reajuste")}};
}

std::optional<SearchProblem> PriceHistorySearch::check(const data::SearchCriteria& criteria, const QDate& today) const
{
    if (criteria.column < AdjustmentCode || criteria.column > AdjustmentDate)
        return warning(Input::Column, QStringLiteral("Informe o campo de pesquisa!"));
    // A date search returns here, so it needs no search value and skips the shared query's check.
    if (criteria.column == AdjustmentDate) {
        if (!criteria.from)
            return warning(Input::StartDate, QStringLiteral("Informe a Data Inicial!"));
        if (!criteria.to)
            return warning(Input::EndDate, QStringLiteral("Informe a Data Final!"));
        // An end before the start, such as the 10th to the 9th, is an error reported at the start
        // date.
        if (*criteria.to < *criteria.from)
            return error(Input::StartDate, QStringLiteral("Data Inicial não pode ser maior que Data Final!"));
        if (*criteria.to > today)
            return error(Input::EndDate, QStringLiteral("Data Final não pode ser maior que a data atual!"));
        return std::nullopt;
    }
    if (criteria.value.isEmpty())
        return warning(Input::Value, QStringLiteral("Informe o valor de pesquisa!"));
    // A code that is not a number.
    return m_query.check(matched(criteria));
}

data::SearchStatement PriceHistorySearch::build(const data::SearchCriteria& criteria) const
{
    return m_query.build(matched(criteria));
}

data::SearchStatement PriceHistorySearch::where(const QString& condition, const QVariantList& params,
                                                const QString& order) const
{
    // The row query and the count query share this from/where part and its parameters, so the
    // count covers the same rows; the part itself is also returned.
    const QString source =
        QStringLiteral(" from ") + Table + (condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition);
    return {QStringLiteral("select *") + source + QStringLiteral(" order by ") + order,
            QStringLiteral("select count(*)") + source, params, source};
}

data::SearchStatement PriceHistorySearch::all() const { return where({}, {}, QStringLiteral("CODCAD")); }

data::SearchStatement PriceHistorySearch::ofProduct(int product) const
{
    // Ordering by date and then by code keeps adjustments made on the same day in code order.
    return where(QStringLiteral("CODPROD = ?"), {product}, QStringLiteral("DTNV, CODCAD"));
}

data::SearchStatement PriceHistorySearch::ofDay(const QDate& day) const
{
    return where(QStringLiteral("DTNV = ?"), {day}, QStringLiteral("DTNV, CODCAD"));
}

data::SearchStatement PriceHistorySearch::listOfProduct(int product) const
{
    return where(QStringLiteral("CODPROD = ?"), {product}, QStringLiteral("CODCAD"));
}

data::SearchStatement PriceHistorySearch::none() const { return m_query.none(); }

} // namespace stock
