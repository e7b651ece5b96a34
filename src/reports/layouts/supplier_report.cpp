/*
 * Builds the supplier list. Each FORNECEDOR row prints as a detail block of labelled values in
 * columns starting near 1, 104 and 152 mm. A full-width box sits behind the first line, which
 * shows the code and name and the creation date, and the block closes with a thin line. A count
 * aggregate named "fornecedores" feeds the summary's total, so the name given to Aggregate::count
 * and to total must be the same.
 */
#include "supplier_report.h"

#include "labelled_value.h"
#include "reports/standard_bands.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};

} // namespace

Report supplierReport()
{
    Report r;
    r.name = QStringLiteral("pprFornecedor");
    r.title = QStringLiteral("CADASTRO DE FORNECEDORES");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    auto col = [](const char* name) { return columnValue(QString::fromLatin1(name)); };
    Band& d = r.detail;
    const double h = 4.6;
    // This box spans the full width, 5 mm tall from y = 0.6, behind the first line. The painter
    // draws boxes before text, so the text over it stays visible.
    d.add(BoxElement{QRectF(0, 0.6, width, 5), 0, true});
    addLabelled(d, 1, 1, 27, 107, QStringLiteral("FORNECEDOR:"),
                codeAndName(QStringLiteral("CODFORN"), QStringLiteral("NMFANT")), {}, Body.withSize(9).asBold());
    addLabelled(d, 140, 1, 20, 30, QStringLiteral("CADASTRO:"), col("DTCAD"), Format::date(), Body);
    // The lines below the first start at 6.5 mm and step 4.6 mm. After five lines, y is 6.5 + 5 ×
    // 4.6 = 29.5, so the closing line is at 29.8 and the band is 30.7 mm tall.
    double y = 6.5;
    addLabelled(d, 1, y, 26, 75, QStringLiteral("RAZÃO SOCIAL:"), col("RZSOC"), {}, Body);
    addLabelled(d, 104, y, 11, 36, QStringLiteral("CNPJ:"), col("CNPJ"), Format::mask(QString::fromLatin1(CnpjMask)),
                Body);
    addLabelled(d, 152, y, 9, 28, QStringLiteral("I.E.:"), col("IE"), {}, Body);
    y += h;
    addLabelled(d, 1, y, 20, 81, QStringLiteral("ENDEREÇO:"), addressAndNumber(), {}, Body);
    addLabelled(d, 104, y, 15, 32, QStringLiteral("COMPL.:"), col("COMPL"), {}, Body);
    addLabelled(d, 152, y, 16, 22, QStringLiteral("BAIRRO:"), col("BAIRRO"), {}, Body);
    y += h;
    addLabelled(d, 1, y, 16, 85, QStringLiteral("CIDADE:"), col("CIDADE"), {}, Body);
    addLabelled(d, 104, y, 9, 12, QStringLiteral("UF:"), col("UF"), {}, Body);
    addLabelled(d, 152, y, 10, 28, QStringLiteral("CEP:"), col("CEP"), {}, Body);
    y += h;
    addLabelled(d, 1, y, 10, 40, QStringLiteral("TEL:"), col("TEL"), {}, Body);
    addLabelled(d, 52, y, 10, 40, QStringLiteral("FAX:"), col("FAX"), {}, Body);
    addLabelled(d, 104, y, 18, 66, QStringLiteral("CONTATO:"), col("CONTATO"), {}, Body);
    y += h;
    addLabelled(d, 1, y, 10, 90, QStringLiteral("SITE:"), col("SITE"), {}, Body);
    addLabelled(d, 104, y, 13, 73, QStringLiteral("EMAIL:"), col("EMAIL"), {}, Body);
    y += h;
    d.add(horizontalLine(y + 0.3, 0, width, 0.1));
    d.height = y + 1.2;

    // This name is the one the summary's total reads back.
    r.aggregates = {Aggregate::count(QStringLiteral("fornecedores"))};
    r.summary.add(horizontalLine(1, 0, width, 0.3));
    r.summary.add(label(QRectF(0, 2.5, 32, 5), QStringLiteral("FORNECEDORES:"), Body.withSize(9.5).asBold()));
    r.summary.add(total(QRectF(32, 2.5, 20, 5), QStringLiteral("fornecedores"), Format::integer(),
                        Body.withSize(9.5).asBold(), Qt::AlignLeft));
    r.summary.height = 8.5;
    return r;
}

} // namespace reports::layouts
