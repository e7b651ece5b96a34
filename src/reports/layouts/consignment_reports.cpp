/*
 * Builds two landscape layouts for one consignment; they share a head and differ in their item
 * columns and totals. base sets the name, title, page and the standard header and footer. addHead
 * then fills the column header with four lines of labelled parameters, the item captions and
 * rules, and also builds the detail row from the same columns. Each public function then adds its
 * sums and its totals, and addSignatures closes the summary. addHead must run after base, because
 * it reads the page width.
 */
#include "consignment_reports.h"

#include "labelled_value.h"
#include "reports/scope.h"
#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7.5, true};
const FontSpec Head = Body.withSize(9);
const FontSpec Strong = Body.withSize(9).asBold();
// The vertical step between head lines, which sit at y 1, 6, 11 and 16.
constexpr double Line = 5;

// param reads a report parameter, which is where the head values come from; col below reads a row
// column, which is where the item values come from.
ValueFn param(const char* name) { return parameterValue(QString::fromLatin1(name)); }

auto col(const char* name) { return columnValue(QString::fromLatin1(name)); }

// "Cliente/Fornecedor:" as the code and the name.
ValueFn consignee()
{
    // Returns a null value when both code and name are empty. Otherwise it returns code + " - " +
    // name: for example, a code of "12" with an empty name gives "12 - ".
    return [](const Scope& s) -> QVariant {
        const QString code = s.parameter(QStringLiteral("CODCLI")).toString();
        const QString name = s.parameter(QStringLiteral("NMCLI")).toString().trimmed();
        if (code.isEmpty() && name.isEmpty())
            return {};
        return code + QStringLiteral(" - ") + name;
    };
}

// The consignment's head over four lines, then the item captions. settled:
// the settlement's user and date instead of the registration's user.
void addHead(Report& r, const QList<TableColumn>& columns, bool settled)
{
    const double width = r.page.contentWidth();
    Band& b = r.columnHeader;
    // The local function forwards to addLabelled with the head font; f defaults to no format.
    const auto put = [&b](double x, double y, double captionWidth, double valueWidth, const char* caption, ValueFn v,
                          Format f = {}) {
        addLabelled(b, x, y, captionWidth, valueWidth, QString::fromUtf8(caption), std::move(v), f, Head);
    };
    put(0, 1, 15, 25, "Código:", param("CODCAD"));
    put(45, 1, 38, 40, "Tipo de Consignação:", param("TPCONSIG"));
    put(130, 1, 11, 25, "Data:", param("DTCAD"), Format::date());
    put(175, 1, 22, 25, "Vencimento:", param("VENCIMENTO"), Format::date());
    put(0, 1 + Line, 35, 125, "Cliente/Fornecedor:", consignee());
    // With settled set, the settlement user replaces the registration user, and the settlement
    // date is added at x 225 on the same line.
    put(175, 1 + Line, 16, 40, "Usuário:", param(settled ? "USUARIODABAIXA" : "USUARIO"));
    if (settled)
        put(225, 1 + Line, 27, 25, "Finalizado em:", param("DTBAIXA"), Format::date());
    put(0, 1 + 2 * Line, 18, 95, "Endereço:", param("ENDERECO"));
    put(115, 1 + 2 * Line, 16, 20, "Número:", param("NUMERO"));
    put(155, 1 + 2 * Line, 25, 70, "Complemento:", param("COMPL"));
    put(0, 1 + 3 * Line, 14, 70, "Bairro:", param("BAIRRO"));
    put(90, 1 + 3 * Line, 10, 25, "CEP", param("CEP"));
    put(130, 1 + 3 * Line, 10, 30, "Tel.:", param("TEL"));
    put(175, 1 + 3 * Line, 10, 30, "Cel.:", param("CEL"));
    // Here y = 2 + 4 × 5 = 22. The rule sits at 22, the captions from 22.8 to 26.8 and the thin
    // rule at 27.2, inside a band height of 27.8.
    const double y = 2 + 4 * Line;
    b.add(horizontalLine(y, 0, width, 0.3));
    b.add(captionRow(columns, y + 0.8, 4, Caption));
    b.add(horizontalLine(y + 5.2, 0, width, 0.1));
    b.height = y + 5.8;

    // The detail row is built here from the same list, so its values sit under their captions.
    r.detail.add(valueRow(columns, 0.3, 3.8, Body));
    r.detail.height = 4.3;
}

// The signature lines under the totals, from `y`.
void addSignatures(Band& b, double y)
{
    // The signature captions and lines all sit on one row at y.
    b.add(label(QRectF(0, y, 30, 5), QStringLiteral("Ass. Cliente:"), Strong));
    b.add(horizontalLine(y + 4.5, 30, 120, 0.2));
    b.add(label(QRectF(140, y, 36, 5), QStringLiteral("Ass. Responsável:"), Strong));
    b.add(horizontalLine(y + 4.5, 176, 270, 0.2));
    // This sets the band height outright, replacing any earlier value. Callers pass 20, so the
    // summary becomes 28 tall, below the totals at 2.5 to 7.5.
    b.height = y + 8;
}

Report base(const char* name, const char* title)
{
    Report r;
    r.name = QString::fromLatin1(name);
    r.title = QString::fromUtf8(title);
    r.page = PageSetup::a4Landscape();
    r.pageHeader = companyPageHeader(r.page.contentWidth());
    r.pageFooter = pageNumberFooter(r.page.contentWidth());
    return r;
}

} // namespace

Report consignmentReport()
{
    Report r = base("pprConsignacao", "CONSIGNAÇÃO DE PRODUTO");
    const Qt::Alignment right = Qt::AlignRight;
    const QList<TableColumn> columns = {
        {QStringLiteral("Cód. Barras"), 0, 30, col("CODBARRAS")},
        {QStringLiteral("Produto"), 31, 80, col("NMPROD")},
        {QStringLiteral("Referência"), 112, 28, col("REFERENCIA")},
        {QStringLiteral("Qtde."), 141, 20, col("QTD"), Format::quantity(), right},
        {QStringLiteral("Unidade"), 163, 14, col("UN")},
        {QStringLiteral("Unitário"), 178, 22, col("VLVENDA"), Format::money(), right},
        {QStringLiteral("Acrés."), 201, 18, col("PCTACRES"), Format::percent(), right},
        {QStringLiteral("Desc."), 220, 18, col("PCTDESC"), Format::percent(), right},
        {QStringLiteral("Total Cobrado"), 239, 31, col("VLCOBRADO"), Format::money(), right},
    };
    addHead(r, columns, false);
    // The summary total finds this sum by the name "charged".
    r.aggregates = {Aggregate::sum(QStringLiteral("charged"), QStringLiteral("VLCOBRADO"))};
    // The last column is "Total Cobrado" at x 239, so the caption spans 199 to 238, just left of
    // the total.
    const TableColumn& charged = columns.last();
    r.summary.add(horizontalLine(1, 0, r.page.contentWidth(), 0.4));
    r.summary.add(label(QRectF(charged.x - 40, 2.5, 39, 5), QStringLiteral("TOTAL GERAL:"), Strong, right));
    r.summary.add(total(QRectF(charged.x, 2.5, charged.width, 5), QStringLiteral("charged"), Format::money(), Strong));
    addSignatures(r.summary, 20);
    return r;
}

Report consignmentSettlementReport()
{
    Report r = base("pprBxConsig", "FINALIZAÇÃO DE CONSIGNAÇÃO");
    const Qt::Alignment right = Qt::AlignRight;
    const QList<TableColumn> columns = {
        {QStringLiteral("Cód. Barras"), 0, 28, col("CODBARRAS")},
        {QStringLiteral("Produto"), 29, 70, col("NMPROD")},
        {QStringLiteral("Qtde. Consignada"), 100, 26, col("QTD"), Format::quantity(), right},
        {QStringLiteral("UN"), 128, 10, col("UN")},
        {QStringLiteral("Unitário"), 139, 20, col("VLVENDA"), Format::money(), right},
        {QStringLiteral("Desc."), 160, 17, col("PCTDESC"), Format::percent(), right},
        {QStringLiteral("Total Consignado"), 178, 28, col("VLCOBRADO"), Format::money(), right},
        {QStringLiteral("Qtde. Vendida"), 207, 24, col("QTDVENDIDA"), Format::quantity(), right},
        {QStringLiteral("Total Recebido"), 232, 38, col("VLQTDVENDIDA"), Format::money(), right},
    };
    addHead(r, columns, true);
    r.aggregates = {Aggregate::sum(QStringLiteral("charged"), QStringLiteral("VLCOBRADO")),
                    Aggregate::sum(QStringLiteral("received"), QStringLiteral("VLQTDVENDIDA"))};
    // Indices 6 and 8 are "Total Consignado" and "Total Recebido"; they must follow the order of
    // the list above.
    const TableColumn& charged = columns[6];
    const TableColumn& received = columns[8];
    r.summary.add(horizontalLine(1, 0, r.page.contentWidth(), 0.4));
    r.summary.add(label(QRectF(charged.x - 40, 2.5, 39, 5), QStringLiteral("TOTAL GERAL:"), Strong, right));
    r.summary.add(total(QRectF(charged.x, 2.5, charged.width, 5), QStringLiteral("charged"), Format::money(), Strong));
    r.summary.add(
        total(QRectF(received.x, 2.5, received.width, 5), QStringLiteral("received"), Format::money(), Strong));
    addSignatures(r.summary, 20);
    return r;
}

} // namespace reports::layouts
