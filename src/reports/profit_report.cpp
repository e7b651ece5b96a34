/*
 * Computes the profit of the sold items a filter covers and builds the report text in one pass.
 * analyseProfit reads the items through readItems, sorted by product and then by NRCAD. In the
 * server's read transaction it then loads the lookups it needs: each product's total cost and
 * adjusted flag, the price-history rows the items name, the pre-adjustment cost of adjusted
 * products, and each card sale's fee. Long key lists go through selectIn in chunks. A single walk
 * over the items chooses each item's cost, adds to the totals and, when the report is detailed,
 * appends the item's block to a ReportText buffer.
 */
#include "reports/profit_report.h"

#include "core/ptbr.h"
#include "core/quantity.h"
#include "core/text_lines.h"
#include "data/connection.h"
#include "data/statement.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace reports {

namespace {

using core::Money;
using core::Quantity;

// Full-width line of '=' that frames the title and comes before the totals.
const QString Separator(core::text::DocumentWidth, QLatin1Char('='));
constexpr int ValueWidth = 15;
// Keys bound per statement in selectIn. For example, 1,234 keys run as three statements with 500,
// 500 and 234 placeholders.
constexpr int KeysPerStatement = 500;

// A null column reads as a default Money() instead of going through QVariant conversion. Missing
// discounts, surcharges or costs therefore add nothing.
Money moneyOf(const QVariant& value) { return value.isNull() ? Money() : value.value<Money>(); }

// The report's text, one line after another. A month of a busy shop makes
// millions of lines: they are written into one string, not one each.
class ReportText {
public:
    void reserve(qsizetype characters) { m_text.reserve(characters); }

    void line(QStringView text)
    {
        m_text.append(text);
        m_text.append(QLatin1Char('\n'));
    }

    // A caption followed by its value padded on the left to 15 characters.
    void labelled(QLatin1StringView caption, QStringView value)
    {
        m_text.append(caption);
        pad(value);
    }

    // Overload for captions with accented letters, which are passed as u"" literals.
    void labelled(QStringView caption, QStringView value)
    {
        m_text.append(caption);
        pad(value);
    }

    QString take()
    {
        // chop(1) drops the newline after the last line, so ProfitReport::lines() gives no
        // trailing empty entry. The buffer is moved out, so take is called once, at the end.
        m_text.chop(1); // the last line's end
        return std::move(m_text);
    }

private:
    // Right-aligns value in ValueWidth columns. An 8-character value gets 7 spaces in front of it.
    // A value of 15 or more characters gets no spaces and is not cut.
    void pad(QStringView value)
    {
        // Built once and sliced, so padding allocates nothing per line.
        static const QString spaces(ValueWidth, QLatin1Char(' '));
        m_text.append(QStringView(spaces).left(std::max<qsizetype>(0, ValueWidth - value.size())));
        m_text.append(value);
        m_text.append(QLatin1Char('\n'));
    }

    QString m_text;
};

// One VENDAS row, reduced to the columns the profit needs. row orders the items within a product.
struct SoldItem {
    qint64 row = 0; // NRCAD
    int product = 0;
    qint64 sale = 0;
    QString barcode;
    QString name;
    Quantity quantity;
    Money price;
    Money discount;
    Money surcharge;
    Money charged;
    bool byCard = false;
    QDate day;
    qint64 history = 0; // CODHIST, 0 when none
};

// One PRODUTO row. adjusted is true only when TEMAJUSTE is 1; a null TEMAJUSTE counts as not
// adjusted.
struct ProductCost {
    Money totalCost; // VLTC
    bool adjusted = false;
};

// Runs sql with its "%1" replaced by placeholders for the keys, a few
// hundred keys at a time, and hands each row to take.
void selectIn(data::Transaction& tr, const QString& sql, const QVariantList& keys,
              const std::function<void(const data::Statement&)>& take)
{
    // With no keys no statement runs and take is never called. For 3 keys, "%1" becomes "?,?,?".
    for (qsizetype from = 0; from < keys.size(); from += KeysPerStatement) {
        const QVariantList chunk = keys.mid(from, KeysPerStatement);
        QStringList marks(chunk.size(), QStringLiteral("?"));
        data::Statement st(tr, sql.arg(marks.join(QLatin1Char(','))));
        st.bindAll(chunk);
        st.execute();
        while (st.next())
            take(st);
    }
}

// Loads every item the filter covers and sorts the items so that each product's items are
// adjacent. The statement's total count is not known while it reads, so progress is reported with
// a total of 0.
std::vector<SoldItem> readItems(data::Transaction& tr, const SalesFilter& filter, const AnalysisControl& control)
{
    data::Statement st(tr,
                       QStringLiteral("select NRCAD, CODPROD, NRVENDA, CODBARRAS, NMPROD, QTD, VLPROD, VL_TOT_DESC, "
                                      "VL_TOT_ACRES, VLTOTALCOBRADO, VLPGCARTAO, DTCAD, CODHIST from VENDAS where ") +
                           filter.condition());
    st.bindAll(filter.params());
    st.execute();
    std::vector<SoldItem> items;
    while (st.next()) {
        SoldItem i;
        i.row = st.value(0).toLongLong();
        i.product = st.value(1).toInt();
        i.sale = st.value(2).toLongLong();
        i.barcode = st.value(3).toString();
        i.name = st.value(4).toString();
        i.quantity = st.value(5).value<Quantity>();
        i.price = moneyOf(st.value(6));
        i.discount = moneyOf(st.value(7));
        i.surcharge = moneyOf(st.value(8));
        i.charged = moneyOf(st.value(9));
        // The card amount is only compared with zero and is not kept; byCard decides whether the
        // sale's fee is looked up.
        i.byCard = moneyOf(st.value(10)) > Money();
        i.day = st.value(11).toDate();
        i.history = st.isNull(12) ? 0 : st.value(12).toLongLong();
        items.push_back(std::move(i));
        control.step(static_cast<int>(items.size()), 0);
    }
    // By product, then as recorded.
    std::sort(items.begin(), items.end(), [](const SoldItem& a, const SoldItem& b) {
        return a.product != b.product ? a.product < b.product : a.row < b.row;
    });
    return items;
}

} // namespace

ProfitReport analyseProfit(data::Connection& server, const SalesFilter& filter, const ShopTextHeader& shop,
                           const ProfitReportOptions& options, const AnalysisControl& control)
{
    // Every statement below runs in this one transaction.
    data::Transaction& tr = server.readTransaction();
    const std::vector<SoldItem> items = readItems(tr, filter, control);

    // What the costs and fees are read from: the registered products, the
    // history rows the items were sold under, the cost before the first
    // adjustment of the adjusted products, and the card sales' accounts.
    QHash<int, ProductCost> products;
    {
        // Loads all products, not only the sold ones. An item whose product is missing here is
        // skipped in the main loop.
        data::Statement st(tr, QStringLiteral("select CODPROD, VLTC, TEMAJUSTE from PRODUTO"));
        st.execute();
        while (st.next())
            products.insert(st.value(0).toInt(), {moneyOf(st.value(1)), !st.isNull(2) && st.value(2).toInt() == 1});
    }
    // A set, with 0 (no history) excluded, so each HISTPROD row is requested once.
    QSet<qint64> historyKeys;
    for (const SoldItem& i : items) {
        if (i.history != 0)
            historyKeys.insert(i.history);
    }
    QHash<qint64, std::pair<int, Money>> histories; // by CODCAD: its product and VLCT_NV
    selectIn(tr, QStringLiteral("select CODCAD, CODPROD, VLCT_NV from HISTPROD where CODCAD in (%1)"),
             QVariantList(historyKeys.cbegin(), historyKeys.cend()), [&](const data::Statement& st) {
                 histories.insert(st.value(0).toLongLong(), {st.value(1).toInt(), moneyOf(st.value(2))});
             });
    // Gives the history row's VLCT_NV only when the item's CODHIST was found and that row belongs
    // to the same product. A history row of another product, or no row at all, gives nullopt, and
    // the item falls back to the other costs.
    const auto underHistory = [&](const SoldItem& i) {
        const auto h = i.history != 0 ? histories.constFind(i.history) : histories.constEnd();
        return h != histories.constEnd() && h->first == i.product ? std::optional(h->second) : std::nullopt;
    };
    // Only adjusted products that have at least one item without a matching history cost need the
    // pre-adjustment cost. Limiting the set keeps the next IN list short.
    QSet<int> adjustedSold;
    for (const SoldItem& i : items)
        if (products.value(i.product).adjusted && !underHistory(i))
            adjustedSold.insert(i.product);
    QHash<int, Money> beforeFirstAdjustment;
    // The correlated subquery picks, for each product, the HISTPROD row with the lowest CODCAD and
    // reads its VLCT_ANT.
    selectIn(tr,
             QStringLiteral("select h.CODPROD, h.VLCT_ANT from HISTPROD h where h.CODPROD in (%1) and h.CODCAD = "
                            "(select min(m.CODCAD) from HISTPROD m where m.CODPROD = h.CODPROD)"),
             QVariantList(adjustedSold.cbegin(), adjustedSold.cend()), [&](const data::Statement& st) {
                 beforeFirstAdjustment.insert(st.value(0).toInt(), moneyOf(st.value(1)));
             });
    // Driven from the card sales the filter covers, each found through the
    // receivables' document index (a list of their numbers costs a prepared
    // statement per few hundred sales).
    QHash<qint64, Money> fees;
    {
        // The derived table lists each card sale once. CAR.NRDOC is matched as text against the
        // sale number cast to varchar. A sale with no accounts, or with only CANCELADA accounts,
        // gets no entry, so fees.value returns a default Money.
        data::Statement st(tr, QStringLiteral("select v.NRVENDA, sum(c.VLDESC) from (select distinct NRVENDA from "
                                              "VENDAS where VLPGCARTAO > 0 and ") +
                                   filter.condition() +
                                   QStringLiteral(") v join CAR c on c.NRDOC = cast(v.NRVENDA as varchar(50)) "
                                                  "where c.SITCAR <> 'CANCELADA' group by v.NRVENDA"));
        st.bindAll(filter.params());
        st.execute();
        while (st.next())
            fees.insert(st.value(0).toLongLong(), moneyOf(st.value(1)));
    }
    ProfitReport report;
    ReportText out;
    if (options.detailed)
        out.reserve(static_cast<qsizetype>(items.size()) * 15 * 44);
    // Heading lines: shop header, title between separators, the filter's description joined on one
    // line, then a blank line.
    for (const QString& heading : {core::text::centre(shop.name), shop.addressLine, shop.documentLine, shop.phoneLine,
                                   Separator, core::text::centre(QStringLiteral("RELATÓRIO DE LUCRO OBTIDO")),
                                   Separator, filter.description().join(QLatin1Char(' ')), QString()})
        out.line(heading);

    // Each caption is 27 characters wide. With 27 spaces, the 15 dashes sit under the value
    // column, and the rule spans the 42 columns.
    const QString rule = QString(27, QLatin1Char(' ')) + QString(ValueWidth, QLatin1Char('-'));
    // Because items are ordered by product, a sale's items can be far apart. This set makes sure
    // the fee is subtracted only on the first of them reached.
    QSet<qint64> charged; // card sales whose fee is taken already
    const int total = static_cast<int>(items.size());
    int number = 0;
    for (const SoldItem& i : items) {
        ++number;
        control.step(number, total);
        const auto product = products.constFind(i.product);
        // A skipped item adds to neither total.
        if (product == products.constEnd())
            continue; // no longer registered
        // Stays at default for items not paid by card and for later items of a sale already
        // charged.
        Money fee;
        if (i.byCard && !charged.contains(i.sale)) {
            charged.insert(i.sale);
            fee = fees.value(i.sale);
        }
        const std::optional<Money> historyCost = underHistory(i);
        // Example: an item with a matching history row costing 7,00 uses 7,00. An item of an
        // adjusted product without such a row uses the first adjustment's VLCT_ANT, if one was
        // found. Otherwise the item uses PRODUTO.VLTC.
        const auto before = product->adjusted && !historyCost ? beforeFirstAdjustment.constFind(i.product)
                                                              : beforeFirstAdjustment.constEnd();
        const Money cost = historyCost                                  ? *historyCost
                           : before != beforeFirstAdjustment.constEnd() ? *before
                                                                        : product->totalCost;
        // The discount and surcharge are item totals, so they are not multiplied. For example,
        // price 10,00, cost 6,00, quantity 3 and discount 1,50 give (10,00 − 6,00) × 3 − 1,50 =
        // 10,50.
        const Money lineProfit = (i.price - cost) * i.quantity - i.discount + i.surcharge;
        report.totalSales += i.charged;
        // The fee lowers only the profit; totalSales keeps the charged amount.
        report.totalProfit += lineProfit - fee;
        if (!options.detailed)
            continue;

        // Names longer than the document width are cut.
        out.line(QStringView(i.name).left(core::text::DocumentWidth));
        out.labelled(QLatin1StringView("Data......................:"), core::ptbr::date(i.day));
        if (options.itemNumber)
            out.labelled(QLatin1StringView("Item......................:"), QString::number(number));
        if (options.barcode)
            out.labelled(QLatin1StringView("Cod Barras................:"), i.barcode);
        if (options.adjustmentCode)
            out.labelled(u"Cód. Ajuste de Preço......:",
                         i.history != 0 ? QString::number(i.history) : QStringLiteral("SEM REAJUSTE"));
        if (options.saleNumber)
            out.labelled(QLatin1StringView("Venda.....................:"), QString::number(i.sale));
        if (options.saleValue)
            out.labelled(QLatin1StringView("Valor de Venda............:"), core::ptbr::money(i.price));
        if (options.unitCost)
            out.labelled(QLatin1StringView("Custo Total Por Unid......:"), core::ptbr::money(cost));
        if (options.quantity)
            out.labelled(QLatin1StringView("Qtd. Vendida..............:"), core::ptbr::quantity(i.quantity));
        if (options.surcharges)
            out.labelled(u"Acréscimos................:", core::ptbr::money(i.surcharge));
        if (options.discounts)
            out.labelled(QLatin1StringView("Descontos.................:"), core::ptbr::money(i.discount));
        // Shown only on the item that carries its sale's fee.
        if (fee > Money())
            out.labelled(u"Taxa Cartão...............:", core::ptbr::money(fee));
        out.line(rule);
        out.labelled(u"Lucro Líquido.............:", core::ptbr::money(lineProfit - fee));
        out.line({});
    }
    // Reports completion even when there are no items and the loop never called step.
    control.step(total, total);
    out.line(Separator);
    out.labelled(QLatin1StringView("Total em Vendas...........:"), core::ptbr::money(report.totalSales));
    out.labelled(u"Total Lucro Líquido.......:", core::ptbr::money(report.totalProfit));
    report.text = out.take();
    return report;
}

} // namespace reports
