/*
 * Builds the product register, one detail block of captioned values per product in three columns.
 * The code, barcode and name are framed on top, followed by costs, taxes, the three price tables,
 * sales figures and stock valuations. stockTimes() computes the valuations by multiplying current
 * stock by a money column, and the same functions feed the summary's sums. The closing estimates
 * are therefore the sums of the per-product figures. A running y steps one 4.2 line per row, and
 * the band height follows from where it ends.
 */
#include "product_report.h"

#include "core/money.h"
#include "core/quantity.h"
#include "data/values.h"
#include "labelled_value.h"
#include "reports/standard_bands.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 7.5};

// The stock (QTDESTATU) times a money column of the row, exact to 0.0001.
ValueFn stockTimes(const QString& column)
{
    // Both columns go through the data helpers before multiplying, so the product stays a money
    // value; with no current row the result is empty.
    return [column](const Scope& s) {
        if (!s.hasRow())
            return QVariant();
        const core::Quantity stock = data::quantityOf(s.column(QStringLiteral("QTDESTATU")));
        return QVariant::fromValue(data::moneyOf(s.column(column)) * stock);
    };
}

// A percentage and its amount: "18,00 % / 1,80".
ValueFn percentAndAmount(const QString& percent, const QString& amount)
{
    return [percent, amount](const Scope& s) {
        // Empty only when both columns are null; otherwise each is formatted and the two are
        // joined with " / ".
        if (!s.hasRow() || (s.column(percent).isNull() && s.column(amount).isNull()))
            return QVariant();
        return QVariant(Format::percent().apply(s.column(percent)) + QStringLiteral(" / ") +
                        Format::money().apply(s.column(amount)));
    };
}

// One price table: its price, its profit per unit and its profit percentage.
void addPriceTable(Band& d, double x, double y, const QString& caption, const QString& suffix)
{
    // Takes a caption and three 4.2 lines, 16.8 in all. The suffix picks the table's columns: "2"
    // gives VLVENDA2, VLPU2 and PCTLPU2, and the empty suffix gives table I's.
    auto col = [suffix](const char* name) { return columnValue(QString::fromLatin1(name) + suffix); };
    d.add(label(QRectF(x, y, 60, 4.2), caption, Body.asBold()));
    addLabelled(d, x, y + 4.2, 24, 30, QStringLiteral("Valor de Venda:"), col("VLVENDA"), Format::money(), Body);
    addLabelled(d, x, y + 8.4, 24, 30, QStringLiteral("Lucro por Unid.:"), col("VLPU"), Format::money(), Body);
    addLabelled(d, x, y + 12.6, 24, 30, QStringLiteral("Lucro (%):"), col("PCTLPU"), Format::percent(), Body);
}

} // namespace

Report productReport()
{
    Report r;
    r.name = QStringLiteral("pprProduto");
    r.title = QStringLiteral("CADASTRO DE PRODUTOS");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    auto col = [](const char* name) { return columnValue(QString::fromLatin1(name)); };
    const Format money = Format::money();
    const Format quantity = Format::quantity();
    const double h = 4.2;
    Band& d = r.detail;
    d.add(BoxElement{QRectF(0, 0.6, width, 5), 0, true});
    addLabelled(d, 1, 1, 15, 18, QStringLiteral("CÓDIGO:"), col("CODPROD"), Format::integer(),
                Body.withSize(8.5).asBold());
    addLabelled(d, 34, 1, 25, 32, QStringLiteral("CÓD. BARRAS:"), col("CODBARRAS"), {}, Body.withSize(8.5).asBold());
    addLabelled(d, 92, 1, 18, 80, QStringLiteral("PRODUTO:"), col("NMPROD"), {}, Body.withSize(8.5).asBold());
    // Rows start at 6.4 and step by 4.2: the cost line lands at 23.2, the price tables at 28.0,
    // the sales line at 45.4 and the valuations at 49.6, and the band ends at 55.0.
    double y = 6.4;
    addLabelled(d, 1, y, 20, 40, QStringLiteral("REFERÊNCIA:"), col("REFERENCIA"), {}, Body);
    addLabelled(d, 66, y, 17, 10, QStringLiteral("TAMANHO:"), col("TAMANHO"), {}, Body);
    addLabelled(d, 96, y, 9, 30, QStringLiteral("COR:"), col("COR"), {}, Body);
    addLabelled(d, 140, y, 17, 20, QStringLiteral("UNIDADE:"), col("UNIDMED"), {}, Body);
    y += h;
    addLabelled(d, 1, y, 13, 48, QStringLiteral("GRUPO:"),
                codeAndName(QStringLiteral("CODGRUPO"), QStringLiteral("NMGRUPO")), {}, Body);
    addLabelled(d, 66, y, 32, 36, QStringLiteral("FABRICANTE/MARCA:"),
                codeAndName(QStringLiteral("CODFABR"), QStringLiteral("NMFABR")), {}, Body);
    addLabelled(d, 134, y, 22, 34, QStringLiteral("FORNECEDOR:"),
                codeAndName(QStringLiteral("CODFORN"), QStringLiteral("NMFANTFORN")), {}, Body);
    y += h;
    addLabelled(d, 1, y, 27, 22, QStringLiteral("ESTOQUE ATUAL:"), col("QTDESTATU"), quantity, Body);
    addLabelled(d, 66, y, 29, 22, QStringLiteral("ESTOQUE MÍNIMO:"), col("QTDESTMIN"), quantity, Body);
    addLabelled(d, 134, y, 31, 24, QStringLiteral("VALOR DE COMPRA:"), col("VLCOMPRA"), money, Body);
    y += h;
    addLabelled(d, 1, y, 10, 34, QStringLiteral("ICMS:"),
                percentAndAmount(QStringLiteral("PCTICMS"), QStringLiteral("VLICMS")), {}, Body);
    addLabelled(d, 48, y, 8, 34, QStringLiteral("ISS:"),
                percentAndAmount(QStringLiteral("PCTISS"), QStringLiteral("VLISS")), {}, Body);
    addLabelled(d, 92, y, 8, 34, QStringLiteral("IPI:"),
                percentAndAmount(QStringLiteral("PCTIPI"), QStringLiteral("VLIPI")), {}, Body);
    addLabelled(d, 134, y, 27, 28, QStringLiteral("OUTROS CUSTOS:"), col("VL_OUTROS_CUSTOS"), money, Body);
    y += h;
    addLabelled(d, 134, y, 27, 28, QStringLiteral("CUSTO TOTAL:"), col("VLTC"), money, Body.asBold());
    // Extra 0.6 of space before the price tables.
    y += h + 0.6;
    addPriceTable(d, 1, y, QStringLiteral("TABELA I (À VISTA)"), QString());
    addPriceTable(d, 66, y, QStringLiteral("TABELA II (À PRAZO)"), QStringLiteral("2"));
    addPriceTable(d, 134, y, QStringLiteral("TABELA III (ATACADO)"), QStringLiteral("3"));
    // Skips the price tables' four lines plus 0.6.
    y += 4 * h + 0.6;
    addLabelled(d, 1, y, 35, 26, QStringLiteral("VENDAS REALIZADAS:"), col("VLVZSVENDIDO"), money, Body);
    addLabelled(d, 66, y, 38, 26, QStringLiteral("DESCONTOS APLICADOS:"), col("SOMADESCAPLIC"), money, Body);
    addLabelled(d, 134, y, 26, 28, QStringLiteral("LUCRO OBTIDO:"), col("VLLUCROVENDIDO"), money, Body);
    y += h;
    // Valuations use table I's sale price and profit per unit (VLVENDA, VLPU) and the total cost
    // VLTC.
    addLabelled(d, 1, y, 34, 27, QStringLiteral("ESTOQUE x VENDA:"), stockTimes(QStringLiteral("VLVENDA")), money,
                Body);
    addLabelled(d, 66, y, 33, 31, QStringLiteral("ESTOQUE x CUSTO:"), stockTimes(QStringLiteral("VLTC")), money, Body);
    addLabelled(d, 134, y, 33, 21, QStringLiteral("ESTOQUE x LUCRO:"), stockTimes(QStringLiteral("VLPU")), money, Body);
    y += h;
    d.add(horizontalLine(y + 0.3, 0, width, 0.1));
    d.height = y + 1.2;

    // The three sums reuse the detail lines' valuation functions, and the summary reads all four
    // aggregates by these names.
    r.aggregates = {
        Aggregate::count(QStringLiteral("itens")),
        Aggregate::sum(QStringLiteral("faturamento"), stockTimes(QStringLiteral("VLVENDA"))),
        Aggregate::sum(QStringLiteral("gasto"), stockTimes(QStringLiteral("VLTC"))),
        Aggregate::sum(QStringLiteral("lucro"), stockTimes(QStringLiteral("VLPU"))),
    };
    const FontSpec strong = Body.withSize(9).asBold();
    r.summary.add(horizontalLine(1, 0, width, 0.3));
    const QList<std::tuple<QString, QString, Format>> totals{
        {QStringLiteral("ITENS CADASTRADOS:"), QStringLiteral("itens"), Format::integer()},
        {QStringLiteral("ESTIMATIVA TOTAL DE FATURAMENTO:"), QStringLiteral("faturamento"), money},
        {QStringLiteral("TOTAL GASTO NO ESTOQUE ATUAL:"), QStringLiteral("gasto"), money},
        {QStringLiteral("ESTIMATIVA TOTAL DE LUCRO:"), QStringLiteral("lucro"), money},
    };
    for (int i = 0; i < totals.size(); ++i) {
        const auto& [caption, name, format] = totals[i];
        // Totals sit at 2.5, 7.5, 12.5 and 17.5, so the height is 2.5 + 4 × 5 + 1 = 23.5.
        const double ty = 2.5 + i * 5;
        r.summary.add(label(QRectF(0, ty, 70, 4.6), caption, strong));
        r.summary.add(total(QRectF(70, ty, 40, 4.6), name, format, strong));
    }
    r.summary.height = 2.5 + totals.size() * 5 + 1;
    return r;
}

} // namespace reports::layouts
