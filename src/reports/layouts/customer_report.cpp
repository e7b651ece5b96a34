/*
 * Builds the customer registry layout as a record card. Each customer fills a detail band made of
 * a boxed heading line and five labelled lines stepping down by h, and the summary counts the
 * customers. Labels start at shared x stops (1, 52 or 104, and 152), so they line up from one line
 * to the next.
 */
#include "customer_report.h"

#include "labelled_value.h"
#include "reports/standard_bands.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};

} // namespace

Report customerReport()
{
    Report r;
    r.name = QStringLiteral("pprCliente");
    r.title = QStringLiteral("CADASTRO DE CLIENTE");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    auto col = [](const char* name) { return columnValue(QString::fromLatin1(name)); };
    // These masks hold 10 and 11 digit places; the 11-place mask adds one digit before the hyphen.
    const Format phone = Format::mask(QStringLiteral("(##)####-####"));
    const Format mobile = Format::mask(QStringLiteral("(##)#####-####"));
    Band& d = r.detail;
    const double h = 4.6;
    // The box from 0.6 to 5.6 frames the customer line placed at y 1.
    d.add(BoxElement{QRectF(0, 0.6, width, 5), 0, true});
    addLabelled(d, 1, 1, 19, 115, QStringLiteral("CLIENTE:"),
                codeAndName(QStringLiteral("CODCLI"), QStringLiteral("NMCLI")), {}, Body.withSize(9).asBold());
    addLabelled(d, 130, 1, 24, 36, QStringLiteral("CÓD. BARRAS:"), col("CODBARRAS"), {}, Body);
    // The lines sit at 6.5, 11.1, 15.7, 20.3 and 24.9. After the last step y is 29.5, which puts
    // the rule at 29.8 and the height at 30.7.
    double y = 6.5;
    addLabelled(d, 1, y, 9, 40, QStringLiteral("RG:"), col("RG"), {}, Body);
    addLabelled(d, 52, y, 10, 40, QStringLiteral("CPF:"), col("CPF"), Format::mask(QStringLiteral("###.###.###-##")),
                Body);
    addLabelled(d, 104, y, 20, 30, QStringLiteral("SITUAÇÃO:"), col("SITUACAO"), {}, Body);
    y += h;
    addLabelled(d, 1, y, 20, 81, QStringLiteral("ENDEREÇO:"), addressAndNumber(), {}, Body);
    addLabelled(d, 104, y, 15, 32, QStringLiteral("COMPL.:"), col("COMPL"), {}, Body);
    addLabelled(d, 152, y, 16, 22, QStringLiteral("BAIRRO:"), col("BAIRRO"), {}, Body);
    y += h;
    addLabelled(d, 1, y, 16, 85, QStringLiteral("CIDADE:"), col("CIDADE"), {}, Body);
    addLabelled(d, 104, y, 9, 12, QStringLiteral("UF:"), col("UF"), {}, Body);
    addLabelled(d, 152, y, 10, 28, QStringLiteral("CEP:"), col("CEP"), {}, Body);
    y += h;
    addLabelled(d, 1, y, 10, 40, QStringLiteral("TEL:"), col("TEL"), phone, Body);
    addLabelled(d, 52, y, 10, 40, QStringLiteral("CEL:"), col("CEL"), mobile, Body);
    addLabelled(d, 104, y, 20, 22, QStringLiteral("CADASTRO:"), col("DTCAD"), Format::date(), Body);
    // An empty caption of zero width puts the time right where the date value ends: 104 + 20 + 22
    // = 146.
    addLabelled(d, 146, y, 0, 16, QString(), col("HRCAD"), Format::time(), Body);
    y += h;
    addLabelled(d, 1, y, 40, 40, QStringLiteral("TOTAL EM COMPRAS (R$):"), col("VL_PG_EM_COMPRAS"), Format::money(),
                Body);
    y += h;
    d.add(horizontalLine(y + 0.3, 0, width, 0.1));
    d.height = y + 1.2;

    // The summary total finds this count by the name "clientes".
    r.aggregates = {Aggregate::count(QStringLiteral("clientes"))};
    r.summary.add(horizontalLine(1, 0, width, 0.3));
    r.summary.add(label(QRectF(0, 2.5, 18, 5), QStringLiteral("TOTAL:"), Body.withSize(9.5).asBold()));
    r.summary.add(total(QRectF(18, 2.5, 20, 5), QStringLiteral("clientes"), Format::integer(),
                        Body.withSize(9.5).asBold(), Qt::AlignLeft));
    r.summary.height = 8.5;
    return r;
}

} // namespace reports::layouts
