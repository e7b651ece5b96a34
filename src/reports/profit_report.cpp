#include "reports/profit_report.h"

#include "core/ptbr.h"
#include "core/quantity.h"
#include "core/text_lines.h"
#include "data/connection.h"
#include "data/statement.h"

#include <QHash>
#include <QSet>

namespace reports {

namespace {

using core::Money;
using core::Quantity;

const QString Separator(core::text::DocumentWidth, QLatin1Char('='));

QString pad(const QString& value) { return core::text::rightAlign(value, 15); }
QString money(const Money& value) { return core::ptbr::money(value); }
Money moneyOf(const QVariant& value) { return value.isNull() ? Money() : value.value<Money>(); }

// The discounts of the accounts of each card sale the filter covers.
QHash<qint64, Money> cardFees(data::Transaction& tr, const SalesFilter& filter)
{
    data::Statement st(tr, QStringLiteral("select s.NRVENDA, sum(c.VLDESC) from (select distinct NRVENDA from VENDAS "
                                          "where %1 and VLPGCARTAO > 0) s join CAR c on c.NRDOC = "
                                          "cast(s.NRVENDA as varchar(50)) and c.SITCAR <> 'CANCELADA' "
                                          "group by s.NRVENDA")
                               .arg(filter.condition()));
    st.bindAll(filter.params());
    st.execute();
    QHash<qint64, Money> fees;
    while (st.next())
        fees.insert(st.value(0).toLongLong(), moneyOf(st.value(1)));
    return fees;
}

} // namespace

ProfitReport analyseProfit(data::Connection& server, const SalesFilter& filter, const ShopTextHeader& shop,
                           const ProfitReportOptions& options, const AnalysisControl& control)
{
    data::Transaction& tr = server.readTransaction();
    const int total = tr.queryValue(QStringLiteral("select count(*) from VENDAS where ") + filter.condition(),
                                    filter.params())
                          .toInt();
    control.step(0, total);
    const QHash<qint64, Money> fees = cardFees(tr, filter);

    ProfitReport report;
    QStringList& out = report.lines;
    out << core::text::centre(shop.name) << shop.addressLine << shop.documentLine << shop.phoneLine << Separator
        << core::text::centre(QStringLiteral("RELATÓRIO DE LUCRO OBTIDO")) << Separator
        << filter.description().join(QLatin1Char(' ')) << QString();

    data::Statement st(
        tr, QStringLiteral(
                "select v.NRVENDA, v.CODBARRAS, v.NMPROD, v.QTD, v.VLPROD, v.VL_TOT_DESC, v.VL_TOT_ACRES, "
                "v.VLTOTALCOBRADO, v.DTCAD, v.CODHIST, v.VLPGCARTAO, p.CODPROD, p.VLTC, h.VLCT_NV, "
                "case when h.CODCAD is null and p.TEMAJUSTE = 1 then (select first 1 f.VLCT_ANT from HISTPROD f "
                "where f.CODPROD = v.CODPROD order by f.CODCAD) end "
                "from VENDAS v left join PRODUTO p on p.CODPROD = v.CODPROD "
                "left join HISTPROD h on v.CODHIST <> 0 and h.CODCAD = v.CODHIST and h.CODPROD = v.CODPROD "
                "where %1 order by v.CODPROD, v.NRCAD")
                .arg(filter.condition(QStringLiteral("v"))));
    st.bindAll(filter.params());
    st.execute();

    QSet<qint64> charged; // card sales whose fee is taken already
    int item = 0;
    while (st.next()) {
        ++item;
        control.step(item, total);
        if (st.isNull(11))
            continue; // the product is no longer registered
        const qint64 sale = st.value(0).toLongLong();
        Money fee;
        if (moneyOf(st.value(10)) > Money() && !charged.contains(sale)) {
            charged.insert(sale);
            fee = fees.value(sale);
        }
        const Money cost = !st.isNull(13) ? moneyOf(st.value(13)) : !st.isNull(14) ? moneyOf(st.value(14))
                                                                                   : moneyOf(st.value(12));
        const Quantity quantity = st.value(3).value<Quantity>();
        const Money price = moneyOf(st.value(4));
        const Money discount = moneyOf(st.value(5));
        const Money surcharge = moneyOf(st.value(6));
        const Money lineProfit = (price - cost) * quantity - discount + surcharge;
        report.totalSales += moneyOf(st.value(7));
        report.totalProfit += lineProfit - fee;
        if (!options.detailed)
            continue;

        const qint64 history = st.isNull(9) ? 0 : st.value(9).toLongLong();
        out << st.value(2).toString().left(core::text::DocumentWidth)
            << QStringLiteral("Data......................:") + pad(core::ptbr::date(st.value(8).toDate()));
        if (options.itemNumber)
            out << QStringLiteral("Item......................:") + pad(QString::number(item));
        if (options.barcode)
            out << QStringLiteral("Cod Barras................:") + pad(st.value(1).toString());
        if (options.adjustmentCode)
            out << QStringLiteral("Cód. Ajuste de Preço......:")
                    + pad(history != 0 ? QString::number(history) : QStringLiteral("SEM REAJUSTE"));
        if (options.saleNumber)
            out << QStringLiteral("Venda.....................:") + pad(QString::number(sale));
        if (options.saleValue)
            out << QStringLiteral("Valor de Venda............:") + pad(money(price));
        if (options.unitCost)
            out << QStringLiteral("Custo Total Por Unid......:") + pad(money(cost));
        if (options.quantity)
            out << QStringLiteral("Qtd. Vendida..............:") + pad(core::ptbr::quantity(quantity));
        if (options.surcharges)
            out << QStringLiteral("Acréscimos................:") + pad(money(surcharge));
        if (options.discounts)
            out << QStringLiteral("Descontos.................:") + pad(money(discount));
        if (fee > Money())
            out << QStringLiteral("Taxa Cartão...............:") + pad(money(fee));
        out << QString(27, QLatin1Char(' ')) + QString(15, QLatin1Char('-'))
            << QStringLiteral("Lucro Líquido.............:") + pad(money(lineProfit - fee)) << QString();
    }
    control.step(total, total);
    out << Separator << QStringLiteral("Total em Vendas...........:") + pad(money(report.totalSales))
        << QStringLiteral("Total Lucro Líquido.......:") + pad(money(report.totalProfit));
    return report;
}

} // namespace reports
