/*
 * Computes and saves a product's new costs and sale prices. PriceAdjustmentSheet holds the values
 * being typed and recomputes dependent fields as each field is left, with empty values counting as
 * zero. checkAdjustment validates those values. PriceAdjustment finds products and confirms the
 * change, writing the new values and a history row in one unit of work, but only if the stored
 * values still match those the order started from.
 */
#include "stock/price_adjustment.h"

#include "core/pricing.h"
#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/search_query.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"

namespace stock {

namespace {

using core::Money;
namespace pricing = core::pricing;
using platform::MessageIcon;
using platform::OperationError;

const QString Module = QStringLiteral("FAlteraVlProd");

Money zeroIfEmpty(const std::optional<Money>& v) { return v.value_or(Money()); }

// With no new value there is no change, and a zero current value gives the change without a
// percentage. Otherwise the percentage is of the change's size: 50 becoming 40 gives a change of
// -10 and the percentage of 10 over 50.
std::optional<RateOfChange> rateOfChange(const std::optional<Money>& now, Money current)
{
    if (!now)
        return std::nullopt;
    const Money change = *now - current;
    if (current.isZero())
        return RateOfChange{change, std::nullopt};
    const Money size = change.isNegative() ? -change : change;
    return RateOfChange{change, pricing::percentageOf(current, size)};
}

OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }

} // namespace

CostsAndPrices NewPriceValues::written() const
{
    // Every empty field is written as zero.
    CostsAndPrices v;
    v.purchase = zeroIfEmpty(purchase);
    for (int t = 0; t < TaxCount; ++t)
        v.taxes[t] = {zeroIfEmpty(taxPercent[t]), zeroIfEmpty(taxAmount[t])};
    v.otherCosts = zeroIfEmpty(otherCosts);
    v.totalCost = zeroIfEmpty(totalCost);
    for (int t = 0; t < TableCount; ++t)
        v.tables[t] = {zeroIfEmpty(tables[t].price), zeroIfEmpty(tables[t].profit), zeroIfEmpty(tables[t].percent)};
    return v;
}

QString profitQuestionText(ProfitQuestion question)
{
    switch (question) {
    case ProfitQuestion::Zero:
        return QStringLiteral(
            "O valor do Lucro por Unidade está ZERADO. \r\nIsso significa que, ao utilizar esta tabela, "
            "você não terá lucro em cada unidade vendida.\r\n\r\nVOCÊ CONFIRMA OS VALORES PARA ESTA "
            "TABELA?");
    case ProfitQuestion::Negative:
        return QStringLiteral(
            "O valor do Lucro por Unidade está NEGATIVO. \r\nIsso significa que, ao utilizar esta tabela, "
            "você terá prejuízo em cada unidade vendida.\r\n\r\nVOCÊ CONFIRMA OS VALORES PARA ESTA "
            "TABELA?");
    case ProfitQuestion::None:
        break;
    }
    return {};
}

PriceAdjustmentSheet::PriceAdjustmentSheet(const CostsAndPrices& current) : m_current(current) {}

void PriceAdjustmentSheet::purchaseLeft()
{
    // An empty purchase leaves taxes and totals as they were. Otherwise every tax percent and
    // amount is set to zero, not emptied, and the totals are recomputed.
    if (!values.purchase)
        return;
    for (int t = 0; t < TaxCount; ++t) {
        values.taxPercent[t] = Money();
        values.taxAmount[t] = Money();
    }
    totalCostChanged();
}

void PriceAdjustmentSheet::taxPercentLeft(int tax)
{
    // The amount comes from the purchase and this tax's percent, each zero when empty.
    values.taxAmount[tax] = pricing::amountOf(zeroIfEmpty(values.purchase), zeroIfEmpty(values.taxPercent[tax]));
    totalCostChanged();
}

void PriceAdjustmentSheet::otherCostsLeft() { totalCostChanged(); }

void PriceAdjustmentSheet::totalCostChanged()
{
    // For example, purchase 10, other costs 2 and tax amounts 1 and 0.5 give a total cost of 13.5.
    Money cost = zeroIfEmpty(values.purchase) + zeroIfEmpty(values.otherCosts);
    for (int t = 0; t < TaxCount; ++t)
        cost += zeroIfEmpty(values.taxAmount[t]);
    values.totalCost = cost;
    for (int t = 0; t < TableCount; ++t) {
        NewPriceValues::Table& table = values.tables[t];
        // Each table starts again from the percent stored for the product, so a percent typed into
        // the sheet is replaced here.
        const Money percent = m_current.tables[t].percent;
        table.percent = percent;
        // A stored percent above zero fixes the profit, and the price follows. With no such
        // percent, a typed price is kept and its profit and percent follow. With neither, only the
        // percent changes.
        if (percent > Money()) {
            table.profit = pricing::profitFromPercentage(cost, percent);
            table.price = cost + *table.profit;
        } else if (table.price) {
            // A price typed before: its profit is over the new cost.
            table.profit = pricing::profitFromPrice(*table.price, cost);
            table.percent =
                cost.isZero() ? std::nullopt : std::optional(pricing::profitPercentage(*table.profit, cost));
        }
    }
}

ProfitQuestion PriceAdjustmentSheet::question(int table) const
{
    // The profit is rounded to cents first, so 0.004 counts as zero.
    const Money profit = zeroIfEmpty(values.tables[table].profit).roundedTo2();
    if (profit.isZero())
        return ProfitQuestion::Zero;
    return profit.isNegative() ? ProfitQuestion::Negative : ProfitQuestion::None;
}

ProfitQuestion PriceAdjustmentSheet::percentLeft(int t)
{
    NewPriceValues::Table& table = values.tables[t];
    // An emptied percent changes nothing and asks nothing.
    if (!table.percent)
        return ProfitQuestion::None;
    const Money cost = zeroIfEmpty(values.totalCost);
    table.profit = pricing::profitFromPercentage(cost, *table.percent);
    // The price is the total cost plus the profit that the percent gives.
    table.price = cost + *table.profit;
    return question(t);
}

ProfitQuestion PriceAdjustmentSheet::priceLeft(int t)
{
    NewPriceValues::Table& table = values.tables[t];
    if (!table.price)
        return ProfitQuestion::None;
    const Money cost = zeroIfEmpty(values.totalCost);
    table.profit = pricing::profitFromPrice(*table.price, cost);
    // No percentage of a zero cost.
    table.percent = cost.isZero() ? std::nullopt : std::optional(pricing::profitPercentage(*table.profit, cost));
    return question(t);
}

std::optional<RateOfChange> PriceAdjustmentSheet::purchaseChange() const
{
    return rateOfChange(values.purchase, m_current.purchase);
}

std::optional<RateOfChange> PriceAdjustmentSheet::totalCostChange() const
{
    return rateOfChange(values.totalCost, m_current.totalCost);
}

std::optional<AdjustmentProblem> checkAdjustment(bool productChosen, const NewPriceValues& values)
{
    using Field = AdjustmentProblem::Field;
    // Checks run in this order and the first failure is returned. t is the table index, shown to
    // the user as t + 1, so the second table appears as TABELA 2.
    if (!productChosen)
        return AdjustmentProblem{Field::Product, 0, QStringLiteral("Informe o produto!")};
    if (zeroIfEmpty(values.purchase).roundedTo2().isZero())
        return AdjustmentProblem{Field::Purchase, 0, QStringLiteral("Informe o novo valor de compra!")};
    for (int t = 0; t < TableCount; ++t)
        if (zeroIfEmpty(values.tables[t].price).roundedTo2().isZero())
            return AdjustmentProblem{Field::Price, t,
                                     QStringLiteral("Informe o novo valor de venda da TABELA %1!").arg(t + 1)};
    for (int t = 0; t < TableCount; ++t)
        if (zeroIfEmpty(values.tables[t].profit).roundedTo2().isNegative())
            return AdjustmentProblem{
                Field::Price, t,
                QStringLiteral("O valor do Lucro por Unidade não pode ser negativo.\r\nCaso contrário, "
                               "você terá prejuízos em cada unidade\r\nvendida deste produto!")};
    return std::nullopt;
}

// With no clock given, the current local time is used.
PriceAdjustment::PriceAdjustment(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                                 Clock clock)
    : m_server(server), m_session(session), m_rights(rights),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

QList<ProductChoice> PriceAdjustment::findProducts(Lookup lookup, const QString& text)
{
    QList<ProductChoice> list;
    // Empty text returns nothing without querying.
    if (text.isEmpty())
        return list;
    const bool byBarcode = lookup == Lookup::BarcodeStartsWith;
    data::Statement st(
        m_server.readTransaction(),
        QStringLiteral("select first %1 CODPROD, CODBARRAS, NMPROD, REFERENCIA from PRODUTO where %2")
            .arg(ListedProducts)
            .arg(byBarcode ? QStringLiteral("CODBARRAS starting with cast(? as varchar(100)) order by CODBARRAS")
                           : QStringLiteral("NMPROD like cast(? as varchar(400)) escape '\\' order by NMPROD")));
    // A barcode matches as a prefix of the text as typed. A name matches anywhere: the text passes
    // through escapeLike and is wrapped in %, with backslash as the query's escape character.
    st.bind(0, byBarcode ? text : QStringLiteral("%") + data::SearchQuery::escapeLike(text) + QStringLiteral("%"));
    st.execute();
    while (st.next())
        list.append({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString()});
    return list;
}

std::optional<ProductPrices> PriceAdjustment::product(int code) { return readProductPrices(m_server, code); }

qint64 PriceAdjustment::confirm(PriceAdjustmentOrder& order)
{
    // The access right is required before anything is checked or read.
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    if (const std::optional<AdjustmentProblem> problem = checkAdjustment(order.product != 0, order.after))
        throw warning(problem->text);
    const CostsAndPrices after = order.after.written();
    // The history key is reserved once and kept in order, so calling confirm again with the same
    // order reuses it.
    if (!order.history)
        order.history = m_server.nextKey(QStringLiteral("HISTPROD"));
    // The time is taken once, so every attempt writes the same moment.
    const QDateTime now = m_clock();

    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        if (m_server.queryValue(QStringLiteral("select 1 from HISTPROD where CODCAD = ?"), {*order.history}).isValid())
            return; // an earlier attempt wrote it
        const std::optional<ProductPrices> before = readProductPrices(m_server, order.product, true);
        if (!before)
            throw OperationError(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Produto não localizado!"));
        // The product's stored values must still match those the order started from. A change by
        // another user refuses the adjustment instead of being overwritten.
        if (before->values.stored() != order.before.stored())
            throw warning(QStringLiteral("Os custos ou os preços deste produto foram alterados por outro usuário.\r\n"
                                         "Localize o produto novamente para reajustá-lo."));
        writeProductPrices(m_server, order.product, after);
        writePriceHistory(m_server, *order.history, *before, after, m_session.login(), now);
        work.commit();
    });
    return *order.history;
}

} // namespace stock
