/*
 * Reads and writes a product's cost and price columns in PRODUTO, records each change of them in
 * HISTPROD, and works out the profit per unit a sale books. The column lists, valuesAt and bound
 * all use one order, that of CostsAndPrices, so a read row, a bound list and a HISTPROD "_ANT" or
 * "_NV" block line up value for value. saveWithPriceHistory puts a caller's write between a locked
 * read and a second read. It calls writePriceHistory only when the stored values differ.
 * bookedUnitProfits batches its lookups through selectIn and, for each item, picks the price
 * source in force when the item was sold.
 */
#include "stock/price_history.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace stock {

namespace {

using core::Money;

// The cost and price columns of PRODUTO, in the order of CostsAndPrices.
const QStringList& productColumns()
{
    // Eighteen columns: purchase, three percentage and amount pairs, other costs, total cost, then
    // the price, profit and percentage of each of the three tables; valuesAt reads them and bound
    // binds them at these same offsets.
    static const QStringList columns{
        QStringLiteral("VLCOMPRA"), QStringLiteral("PCTICMS"),
        QStringLiteral("VLICMS"),   QStringLiteral("PCTISS"),
        QStringLiteral("VLISS"),    QStringLiteral("PCTIPI"),
        QStringLiteral("VLIPI"),    QStringLiteral("VL_OUTROS_CUSTOS"),
        QStringLiteral("VLTC"),     QStringLiteral("VLVENDA"),
        QStringLiteral("VLPU"),     QStringLiteral("PCTLPU"),
        QStringLiteral("VLVENDA2"), QStringLiteral("VLPU2"),
        QStringLiteral("PCTLPU2"),  QStringLiteral("VLVENDA3"),
        QStringLiteral("VLPU3"),    QStringLiteral("PCTLPU3"),
    };
    return columns;
}

// The same values in HISTPROD, before ("_ANT") or after ("_NV") a change.
QStringList historyColumns(const QString& suffix)
{
    // Nine cost columns plus three per table give eighteen, one for each column of productColumns;
    // for example, the suffix "_NV" turns VLV_TB2 into VLV_TB2_NV.
    QStringList columns{QStringLiteral("VLCOMP"),  QStringLiteral("PCT_ICMS"),        QStringLiteral("VL_ICMS"),
                        QStringLiteral("PCT_ISS"), QStringLiteral("VL_ISS"),          QStringLiteral("PCT_IPI"),
                        QStringLiteral("VL_IPI"),  QStringLiteral("VL_OUTROSCUSTOS"), QStringLiteral("VLCT")};
    for (int t = 1; t <= TableCount; ++t)
        columns << QStringLiteral("VLV_TB%1").arg(t) << QStringLiteral("VLPU_TB%1").arg(t)
                << QStringLiteral("PCTLPU_TB%1").arg(t);
    for (QString& c : columns)
        c += suffix;
    return columns;
}

// Reads eighteen values starting at column `first`: tax t sits at 1+2t and 2+2t (ICMS at 1 and 2,
// IPI at 5 and 6), and table t at 9+3t, 10+3t and 11+3t (table III at 15, 16 and 17).
CostsAndPrices valuesAt(const data::Statement& st, int first)
{
    const auto at = [&](int i) { return data::moneyOf(st.value(first + i)); };
    CostsAndPrices v;
    v.purchase = at(0);
    for (int t = 0; t < TaxCount; ++t)
        v.taxes[t] = {at(1 + 2 * t), at(2 + 2 * t)};
    v.otherCosts = at(7);
    v.totalCost = at(8);
    for (int t = 0; t < TableCount; ++t)
        v.tables[t] = {at(9 + 3 * t), at(10 + 3 * t), at(11 + 3 * t)};
    return v;
}

QVariantList bound(const CostsAndPrices& values)
{
    // Rounding first binds the same values that stored() yields, which are the ones
    // saveWithPriceHistory compares.
    const CostsAndPrices v = values.stored();
    QVariantList list{QVariant::fromValue(v.purchase)};
    for (const TaxValue& tax : v.taxes)
        list << QVariant::fromValue(tax.percent) << QVariant::fromValue(tax.amount);
    list << QVariant::fromValue(v.otherCosts) << QVariant::fromValue(v.totalCost);
    for (const PriceTableValues& table : v.tables)
        list << QVariant::fromValue(table.price) << QVariant::fromValue(table.profit)
             << QVariant::fromValue(table.percent);
    return list;
}

// One "?" per parameter, joined by commas: 3 gives "?, ?, ?" and 0 gives an empty string.
QString marks(qsizetype n)
{
    QStringList list;
    for (qsizetype i = 0; i < n; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
}

// The prices an item may have been sold at, with the profit per unit of each
// and the total cost they were set over.
struct PriceSource {
    std::array<std::optional<Money>, TableCount> prices;
    std::array<Money, TableCount> profits;
    Money cost;

    // The first table whose price equals `price` gives its profit; otherwise the profit is the
    // price less the cost. For example, with prices 10 and 12, profits 3 and 4 and a cost of 7, a
    // price of 12 gives 4 and a price of 11.50 gives 4.50.
    Money profitAt(Money price) const
    {
        for (int t = 0; t < TableCount; ++t)
            if (prices[t] && *prices[t] == price)
                return profits[t];
        return price - cost;
    }
};

// Prices, profits and cost read from columns [first, first + 7).
PriceSource sourceAt(const data::Statement& st, int first)
{
    PriceSource s;
    for (int t = 0; t < TableCount; ++t) {
        // A NULL price leaves that table's price empty, so no sold price can match it.
        if (!st.isNull(first + t))
            s.prices[t] = data::moneyOf(st.value(first + t));
        s.profits[t] = data::moneyOf(st.value(first + TableCount + t));
    }
    s.cost = data::moneyOf(st.value(first + 2 * TableCount));
    return s;
}

constexpr int Chunk = 200; // values in one "in (…)" list

// Runs `select` (its "in (%1)" list filled with marks) over the values, a
// chunk at a time, handing on each row.
void selectIn(data::Transaction& tr, const QString& select, const QVariantList& values,
              const std::function<void(const data::Statement&)>& row)
{
    // For example, 450 values run as three statements with 200, 200 and 50 marks; an empty list
    // runs no statement and hands on no row.
    for (qsizetype from = 0; from < values.size(); from += Chunk) {
        const QVariantList part = values.mid(from, Chunk);
        data::Statement st(tr, select.arg(marks(part.size())));
        st.bindAll(part);
        st.execute();
        while (st.next())
            row(st);
    }
}

} // namespace

// Every money value is rounded to two decimals, so two sets that differ only past the second
// decimal compare equal after stored().
CostsAndPrices CostsAndPrices::stored() const
{
    CostsAndPrices v = *this;
    v.purchase = purchase.roundedTo2();
    for (TaxValue& tax : v.taxes)
        tax = {tax.percent.roundedTo2(), tax.amount.roundedTo2()};
    v.otherCosts = otherCosts.roundedTo2();
    v.totalCost = totalCost.roundedTo2();
    for (PriceTableValues& table : v.tables)
        table = {table.price.roundedTo2(), table.profit.roundedTo2(), table.percent.roundedTo2()};
    return v;
}

std::optional<ProductPrices> readProductPrices(data::Connection& connection, int product, bool lock)
{
    data::Statement st(
        connection.readTransaction(),
        QStringLiteral("select CODPROD, CODBARRAS, NMPROD, %1 from PRODUTO where CODPROD = ?%2")
            .arg(productColumns().join(QStringLiteral(", ")), lock ? QStringLiteral(" with lock") : QString()));
    st.bind(0, product);
    st.execute();
    if (!st.next())
        return std::nullopt;
    // The cost and price values begin at column 3, after code, barcode and name.
    return ProductPrices{st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(), valuesAt(st, 3)};
}

void writeProductPrices(data::Connection& connection, int product, const CostsAndPrices& values)
{
    QStringList assignments;
    for (const QString& column : productColumns())
        assignments << column + QStringLiteral(" = ?");
    connection.execute(
        QStringLiteral("update PRODUTO set %1 where CODPROD = ?").arg(assignments.join(QStringLiteral(", "))),
        bound(values) << product);
}

void writePriceHistory(data::Connection& connection, qint64 key, const ProductPrices& before,
                       const CostsAndPrices& after, const QString& user, const QDateTime& at)
{
    const QStringList columns =
        QStringList{QStringLiteral("CODCAD"), QStringLiteral("CODPROD"), QStringLiteral("CODBARRAS"),
                    QStringLiteral("NMPROD")} +
        historyColumns(QStringLiteral("_ANT")) + historyColumns(QStringLiteral("_NV")) +
        QStringList{QStringLiteral("DTNV"), QStringLiteral("HRNV"), QStringLiteral("USUARIONV")};
    // Only whole seconds are kept; milliseconds are dropped.
    const QTime time(at.time().hour(), at.time().minute(), at.time().second());
    // A blank barcode is written as NULL. The 43 values follow the 43 columns: four identifying
    // ones, eighteen before, eighteen after, then date, time and user.
    QVariantList values{key, before.code, before.barcode.trimmed().isEmpty() ? QVariant() : QVariant(before.barcode),
                        before.name};
    values << bound(before.values) << bound(after);
    // The user name is cut to its first 15 characters.
    values << at.date() << time << user.left(15);
    connection.execute(QStringLiteral("insert into HISTPROD (%1) values (%2)")
                           .arg(columns.join(QStringLiteral(", ")), marks(columns.size())),
                       values);
    connection.execute(QStringLiteral("update PRODUTO set CODHIST = ?, TEMAJUSTE = 1 where CODPROD = ?"),
                       {key, before.code});
}

void saveWithPriceHistory(data::Connection& connection, int product, const QString& user, const QDateTime& at,
                          const std::function<void()>& write)
{
    // The locked read comes before write(), so the before values hold until the unit of work ends;
    // the second read sees what write() posted.
    data::UnitOfWork work(connection);
    const std::optional<ProductPrices> before = readProductPrices(connection, product, true);
    write();
    // A product that did not exist before the write gets no history row.
    if (before) {
        const std::optional<ProductPrices> after = readProductPrices(connection, product);
        // Only a difference in stored values counts, so rounding past two decimals writes nothing.
        // The row keeps the product's new code, barcode and name together with its old values.
        if (after && after->values.stored() != before->values.stored())
            writePriceHistory(connection, connection.nextKey(QStringLiteral("HISTPROD")),
                              {after->code, after->barcode, after->name, before->values}, after->values, user, at);
    }
    work.commit();
}

// Runs one batched read of the products, one of the history rows the items name, and at most one
// read per adjusted product.
QList<std::optional<Money>> bookedUnitProfits(data::Connection& connection, const QList<SoldItem>& items)
{
    data::Transaction& tr = connection.readTransaction();

    // The products: their own prices, and whether they have a history.
    QHash<int, PriceSource> products;
    QSet<int> adjusted;
    QVariantList codes;
    // Each product code is listed once, however many items share it.
    for (const SoldItem& i : items)
        if (!codes.contains(i.product))
            codes << i.product;
    selectIn(
        tr,
        QStringLiteral("select CODPROD, TEMAJUSTE, VLVENDA, VLVENDA2, VLVENDA3, VLPU, VLPU2, VLPU3, VLTC from PRODUTO "
                       "where CODPROD in (%1)"),
        codes, [&](const data::Statement& st) {
            const int code = st.value(0).toInt();
            products.insert(code, sourceAt(st, 2));
            // Only TEMAJUSTE equal to 1 marks a product as adjusted; NULL or any other value does
            // not.
            if (!st.isNull(1) && st.value(1).toInt() == 1)
                adjusted.insert(code);
        });

    // The history rows the items were sold under.
    QHash<qint64, std::pair<int, PriceSource>> rows; // by CODCAD: the product and its new prices
    QVariantList keys;
    // Items whose history is NULL or missing add no key, and each key is listed once.
    for (const SoldItem& i : items)
        if (i.history.isValid() && !i.history.isNull() && !keys.contains(i.history.toLongLong()))
            keys << i.history.toLongLong();
    selectIn(tr,
             QStringLiteral("select CODCAD, CODPROD, VLV_TB1_NV, VLV_TB2_NV, VLV_TB3_NV, VLPU_TB1_NV, VLPU_TB2_NV, "
                            "VLPU_TB3_NV, VLCT_NV from HISTPROD where CODCAD in (%1)"),
             keys, [&](const data::Statement& st) {
                 // The _NV columns are kept: the prices the product got from that adjustment.
                 rows.insert(st.value(0).toLongLong(), {st.value(1).toInt(), sourceAt(st, 2)});
             });

    // The prices before the first adjustment, for items sold without a
    // history row of a product adjusted since; read once per product.
    QHash<int, std::optional<PriceSource>> firstRows;
    // The product's lowest CODCAD is taken as its first adjustment, and its _ANT values as the
    // prices before it. An empty result is cached too, so each product is read at most once.
    const auto beforeFirstAdjustment = [&](int product) {
        if (!firstRows.contains(product)) {
            data::Statement st(tr,
                               QStringLiteral("select first 1 VLV_TB1_ANT, VLV_TB2_ANT, VLV_TB3_ANT, VLPU_TB1_ANT, "
                                              "VLPU_TB2_ANT, VLPU_TB3_ANT, VLCT_ANT from HISTPROD where CODPROD = ? "
                                              "order by CODCAD"));
            st.bind(0, product);
            st.execute();
            firstRows.insert(product, st.next() ? std::optional(sourceAt(st, 0)) : std::nullopt);
        }
        return firstRows.value(product);
    };

    QList<std::optional<Money>> profits;
    profits.reserve(items.size());
    for (const SoldItem& i : items) {
        const auto product = products.constFind(i.product);
        if (product == products.constEnd()) {
            profits << std::nullopt;
            continue;
        }
        const PriceSource* source = &*product;
        std::optional<PriceSource> first;
        const auto row =
            i.history.isValid() && !i.history.isNull() ? rows.constFind(i.history.toLongLong()) : rows.constEnd();
        // A history row is used only if it belongs to the item's product. Otherwise, and for items
        // without a row, an adjusted product falls back to its values before the first adjustment,
        // and any other product uses its own current prices.
        if (row != rows.constEnd() && row->first == i.product) {
            source = &row->second;
        } else if (adjusted.contains(i.product)) {
            first = beforeFirstAdjustment(i.product);
            if (first)
                source = &*first;
        }
        // source points into products, rows or the local first, and each of them is still alive
        // here.
        profits << source->profitAt(i.price);
    }
    return profits;
}

} // namespace stock
