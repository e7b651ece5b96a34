/*
 * Recomputes a product's cost and price columns after the user leaves one of them. Sheet wraps the
 * caller's PriceValues: it reads empty fields as zero and records each written column once, plus
 * the last warning. The tables of column names drive both the recomputation and priceColumns. Cost
 * changes go through costsChanged, which rebuilds VLTC and then reprices table I.
 */
#include "catalogue/product_prices.h"

#include "core/pricing.h"

namespace catalogue {

using core::Money;
namespace pricing = core::pricing;

namespace {

// One sale-price table: its price, profit % and profit-per-unit columns.
struct Table {
    QString price;
    QString percentage;
    QString profit;
    bool clearsAllBelowCost; // table III empties its profit figures with the price
};

const Table Tables[] = {
    {QStringLiteral("VLVENDA"), QStringLiteral("PCTLPU"), QStringLiteral("VLPU"), false},
    {QStringLiteral("VLVENDA2"), QStringLiteral("PCTLPU2"), QStringLiteral("VLPU2"), false},
    {QStringLiteral("VLVENDA3"), QStringLiteral("PCTLPU3"), QStringLiteral("VLPU3"), true},
};

struct Tax {
    QString percentage;
    QString amount;
};

const Tax Taxes[] = {
    {QStringLiteral("PCTICMS"), QStringLiteral("VLICMS")},
    {QStringLiteral("PCTISS"), QStringLiteral("VLISS")},
    {QStringLiteral("PCTIPI"), QStringLiteral("VLIPI")},
};

const QString Purchase = QStringLiteral("VLCOMPRA");
const QString OtherCosts = QStringLiteral("VL_OUTROS_CUSTOS");
const QString OtherCostsPercentage = QStringLiteral("PCT_OUTROS_CUSTOS");
const QString TotalCost = QStringLiteral("VLTC");

// Writes go straight into the caller's values, so changes are visible even before result() is
// read.
class Sheet {
public:
    Sheet(PriceValues& values) : m_values(values) {}

    bool has(const QString& column) const { return m_values.value(column).has_value(); }
    // An empty field reads as zero, so a missing tax amount adds nothing to the total cost.
    Money operator[](const QString& column) const { return m_values.value(column).value_or(Money()); }
    void set(const QString& column, std::optional<Money> value)
    {
        // changed keeps first-write order and holds no duplicates; setting a column to nothing
        // also counts as a change.
        m_values[column] = value;
        if (!m_result.changed.contains(column))
            m_result.changed << column;
    }
    // Only the last warning survives.
    void warn(const QString& text) { m_result.warning = text; }
    PriceRecomputation result() const { return m_result; }

private:
    PriceValues& m_values;
    PriceRecomputation m_result;
};

void recomputeTotalCost(Sheet& s)
{
    // Purchase 10, ICMS amount 2 and other costs 0, with ISS and IPI empty, give VLTC 12.
    s.set(TotalCost, s[Purchase] + s[Taxes[0].amount] + s[Taxes[1].amount] + s[Taxes[2].amount] + s[OtherCosts]);
}

// Empties the price, and for table III also its profit % and profit, leaving the other tables'
// figures as they were.
void refuseBelowCost(Sheet& s, const Table& table)
{
    s.warn(priceBelowCostText());
    s.set(table.price, std::nullopt);
    if (table.clearsAllBelowCost) {
        s.set(table.percentage, std::nullopt);
        s.set(table.profit, std::nullopt);
    }
}

void priceFromPercentage(Sheet& s, const Table& table)
{
    const Money profit = pricing::profitFromPercentage(s[TotalCost], s[table.percentage]);
    const Money price = s[TotalCost] + profit;
    // A zero or negative profit %, giving a profit of zero or less, makes the price refused rather
    // than written.
    if (price <= s[TotalCost])
        return refuseBelowCost(s, table);
    s.set(table.profit, profit);
    s.set(table.price, price);
}

void repriceTableOne(Sheet& s)
{
    if (s.has(Tables[0].percentage))
        priceFromPercentage(s, Tables[0]);
}

void costsChanged(Sheet& s)
{
    recomputeTotalCost(s);
    repriceTableOne(s);
}

} // namespace

QString priceBelowCostText()
{
    return QStringLiteral("Valor de Venda não pode ser menor ou igual ao Custo Total do Produto!");
}

const QStringList& priceColumns()
{
    // Built once: VLCOMPRA, then each tax's % and amount, the other-cost pair, VLTC, and each
    // table's price, % and profit, 19 names in all.
    static const QStringList columns = [] {
        QStringList c{Purchase};
        for (const Tax& tax : Taxes)
            c << tax.percentage << tax.amount;
        c << OtherCosts << OtherCostsPercentage << TotalCost;
        for (const Table& table : Tables)
            c << table.price << table.percentage << table.profit;
        return c;
    }();
    return columns;
}

PriceRecomputation recomputeAfterLeaving(const QString& column, PriceValues& values)
{
    Sheet s(values);
    for (const Tax& tax : Taxes) {
        if (column == tax.percentage) {
            // The amount is recomputed even when VLCOMPRA is empty, using zero.
            s.set(tax.amount, pricing::amountOf(s[Purchase], s[tax.percentage]));
            costsChanged(s);
        }
    }
    // Leaving an empty purchase field changes nothing, and tax amounts keep their values.
    if (column == Purchase && s.has(Purchase))
        costsChanged(s);
    if (column == OtherCosts) {
        // A zero or empty other-cost value leaves PCT_OUTROS_CUSTOS as it was, but VLTC is still
        // rebuilt.
        if (s[OtherCosts] > Money())
            s.set(OtherCostsPercentage, pricing::percentageOf(s[Purchase], s[OtherCosts]));
        costsChanged(s);
    }
    for (const Table& table : Tables) {
        if (column == table.percentage && s.has(table.percentage))
            priceFromPercentage(s, table);
        if (column == table.price && s.has(table.price)) {
            // With VLTC 12, a typed price of 12 is refused, while 15 gets its profit and profit %
            // from the cost.
            if (s[table.price] <= s[TotalCost]) {
                refuseBelowCost(s, table);
            } else {
                const Money profit = pricing::profitFromPrice(s[table.price], s[TotalCost]);
                s.set(table.profit, profit);
                s.set(table.percentage, pricing::profitPercentage(profit, s[TotalCost]));
            }
        }
    }
    return s.result();
}

} // namespace catalogue
