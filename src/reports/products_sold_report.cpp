/*
 * Produces the products-sold report from the sales items. sumProductsSold totals the filtered
 * VENDAS items per product on the server. keepProductsSold replaces the local RELAPRODVEND rows
 * with that result. productsSoldText renders the same result as 42-column text. Two further
 * statements supply the queries for picking a group by typed name and for reading the kept rows
 * back in the order they were stored.
 */
#include "reports/products_sold_report.h"

#include "core/ptbr.h"
#include "data/connection.h"
#include "data/search_query.h"
#include "data/statement.h"
#include "data/unit_of_work.h"

namespace reports {

namespace {

using core::Money;

// 42 "=" characters, the width of every text line.
const QString Separator(42, QLatin1Char('='));

// A null sum or price reads as zero Money.
Money moneyOf(const QVariant& value) { return value.isNull() ? Money() : value.value<Money>(); }

} // namespace

data::SearchStatement groupChoiceStatement(const QString& typed)
{
    data::SearchStatement s;
    s.source = QStringLiteral(" from GRUPO where NMGRUPO like cast(? as varchar(8191)) escape '\\'");
    s.select = QStringLiteral("select *") + s.source + QStringLiteral(" order by NMGRUPO");
    // The typed text is escaped for LIKE, with backslash as the escape character, and wrapped in
    // "%". A name therefore matches when it contains the typed text anywhere, taken literally, so
    // "%" or "_" in the input match only themselves.
    s.params = {QLatin1Char('%') + data::SearchQuery::escapeLike(typed) + QLatin1Char('%')};
    return s;
}

QString productsSoldRowsStatement() { return QStringLiteral("select * from RELAPRODVEND order by NRCAD"); }

ProductsSold sumProductsSold(data::Connection& server, const SalesFilter& filter, const AnalysisControl& control)
{
    // Grouped by "CODPROD + 0", a sort of the rows found: grouped by the
    // column itself, the engine walks the CODPROD index and reads the rows'
    // pages in product order, about one read per row.
    control.step(0, 1);
    // The descriptive columns (barcode, name, unit, price) come from each product's lowest-NRCAD
    // item, joined back on FIRST_ITEM, so they show the values stored with that earliest item.
    // coalesce makes missing discounts and surcharges count as zero. A product whose VLSUBTOTAL or
    // VLTOTALCOBRADO are all null sums to null, which moneyOf reads as zero.
    data::Statement st(
        server.readTransaction(),
        QStringLiteral("select g.CODPROD, f.CODBARRAS, f.NMPROD, f.UNIDMED, f.VLPROD, g.QTD, g.VLSUBTOTAL, "
                       "g.VL_TOT_DESC, g.VL_TOT_ACRES, g.VLTOTALCOBRADO from (select CODPROD + 0 as CODPROD, "
                       "min(NRCAD) as FIRST_ITEM, sum(QTD) as QTD, sum(VLSUBTOTAL) as VLSUBTOTAL, "
                       "sum(coalesce(VL_TOT_DESC, 0)) as VL_TOT_DESC, sum(coalesce(VL_TOT_ACRES, 0)) as VL_TOT_ACRES, "
                       "sum(VLTOTALCOBRADO) as VLTOTALCOBRADO from VENDAS where %1 "
                       "group by 1) g join VENDAS f on f.NRCAD = g.FIRST_ITEM order by g.CODPROD")
            .arg(filter.condition()));
    st.bindAll(filter.params());
    st.execute();
    ProductsSold sold;
    while (st.next()) {
        SoldProduct p;
        p.code = st.value(0).toInt();
        p.barcode = st.value(1).toString();
        p.name = st.value(2).toString();
        p.unit = st.value(3).toString();
        p.price = moneyOf(st.value(4));
        p.quantity = st.value(5).value<core::Quantity>();
        p.subtotal = moneyOf(st.value(6));
        p.discounts = moneyOf(st.value(7));
        p.surcharges = moneyOf(st.value(8));
        p.total = moneyOf(st.value(9));
        // The report totals are summed from the per-product amounts, so they always equal the sum
        // of the printed lines.
        sold.subtotal += p.subtotal;
        sold.discounts += p.discounts;
        sold.surcharges += p.surcharges;
        sold.total += p.total;
        sold.products << p;
        // Cancellation is checked after each product row.
        control.checkCancelled();
    }
    control.step(1, 1);
    return sold;
}

void keepProductsSold(data::Connection& local, const ProductsSold& sold)
{
    data::UnitOfWork work(local);
    data::Transaction& tr = work.transaction();
    tr.execute(QStringLiteral("delete from RELAPRODVEND"));
    const qint64 count = sold.products.size();
    // gen_id advances the generator by count in one call and returns the last key. The first key
    // is last - count + 1: if the call returns 110 for 5 products, the keys are 106 to 110. With
    // no products, the generator is left untouched.
    const qint64 first =
        count == 0 ? 0
                   : tr.queryValue(QStringLiteral("select gen_id(RELAPRODVEND, %1) from RDB$DATABASE").arg(count))
                             .toLongLong() -
                         count + 1;
    data::Statement st(tr, QStringLiteral("insert into RELAPRODVEND (NRCAD, CODBARRAS, CODPROD, NMPROD, UNIDMED, QTD, "
                                          "VLPROD, VLSUBTOTAL, VL_TOT_ACRES, VL_TOT_DESC, VLTOTALCOBRADO) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 key = first;
    for (const SoldProduct& p : sold.products) {
        // An empty barcode is stored as null. Each key is taken in list order, which is
        // product-code order, so reading by NRCAD gives the same order back.
        st.bindAll({key++, p.barcode.isEmpty() ? QVariant() : QVariant(p.barcode), p.code, p.name, p.unit,
                    QVariant::fromValue(p.quantity), QVariant::fromValue(p.price), QVariant::fromValue(p.subtotal),
                    QVariant::fromValue(p.surcharges), QVariant::fromValue(p.discounts), QVariant::fromValue(p.total)});
        st.execute();
    }
    // The delete and every insert are committed together, only after the last row is inserted.
    work.commit();
}

QStringList productsSoldText(const ShopTextHeader& shop, const SalesFilter& filter, const ProductsSold& sold)
{
    const auto money = [](const Money& v) { return core::ptbr::money(v); };
    QStringList out{
        shop.name, shop.addressLine, shop.documentLine, Separator, QStringLiteral("RELATÓRIO DE PRODUTOS VENDIDOS"),
        Separator};
    out << filter.description() << Separator << QStringLiteral("CÓD. BARRAS     NOME DO PRODUTO") << Separator;
    // Each product takes three lines: its barcode and its name cut to 25 characters, then the
    // quantity sold without digit grouping, then a blank line.
    for (const SoldProduct& p : sold.products)
        out << p.barcode + QStringLiteral(" => ") + p.name.left(25)
            << QStringLiteral("Saída .: ") + core::ptbr::quantity(p.quantity, core::ptbr::Grouping::None) << QString();
    out << Separator << QStringLiteral("SUB TOTAL EM VENDAS  .: ") + money(sold.subtotal)
        << QStringLiteral("ACRÉSCIMOS APLICADOS .: ") + money(sold.surcharges)
        << QStringLiteral("DESCONTOS APLICADOS  .: ") + money(sold.discounts)
        << QStringLiteral("TOTAL GERAL EM VENDAS.: ") + money(sold.total);
    return out;
}

} // namespace reports
