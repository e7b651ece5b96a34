/*
 * Builds the received cheques layout with two lines per cheque. chequeColumns gives the first line
 * and detailColumns the second. Their caption rows are stacked in the column header at the same x
 * positions as their value rows in the detail band. A count and a sum of VL_CHQ feed the two
 * summary lines.
 */
#include "cheques_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7, true};
const FontSpec Small{Typeface::Sans, 7.5};

// The first line of each cheque: who issued it, on which account, its number and value.
QList<TableColumn> chequeColumns()
{
    return {
        {QStringLiteral("CÓD."), 0, 12, columnValue(QStringLiteral("COD_CHQ"))},
        {QStringLiteral("EMITENTE"), 13, 58, columnValue(QStringLiteral("NM_EMIT"))},
        {QStringLiteral("BANCO"), 72, 32, columnValue(QStringLiteral("NM_BANCO"))},
        {QStringLiteral("AGÊNCIA"), 105, 16, columnValue(QStringLiteral("AGENCIA"))},
        {QStringLiteral("CONTA"), 122, 24, columnValue(QStringLiteral("NR_CONTA"))},
        {QStringLiteral("Nº CHEQUE"), 147, 19, columnValue(QStringLiteral("NR_CHEQUE"))},
        {QStringLiteral("VALOR"), 167, 23, columnValue(QStringLiteral("VL_CHQ")), Format::money(), Qt::AlignRight},
    };
}

// The second line: when it may be deposited, what it paid, where it stands.
QList<TableColumn> detailColumns()
{
    // Trimmed, so an empty type or number leaves no stray spaces; when both are empty the result
    // is an empty string.
    auto document = [](const Scope& s) {
        return QVariant(
            (s.text(QStringLiteral("TPDOC")) + QStringLiteral("  ") + s.text(QStringLiteral("NRDOC"))).trimmed());
    };
    return {
        {QStringLiteral("P/ DEPÓSITO"), 0, 18, columnValue(QStringLiteral("DT_PARA_DEP")), Format::date()},
        {QStringLiteral("DIAS P/ COMP."), 19, 19, columnValue(QStringLiteral("NR_DIAS_P_COMP"))},
        {QStringLiteral("HISTÓRICO"), 39, 40, columnValue(QStringLiteral("DESCRICAO"))},
        {QStringLiteral("DOCUMENTO"), 80, 34, document},
        {QStringLiteral("CADASTRO"), 115, 17, columnValue(QStringLiteral("DT_CAD")), Format::date()},
        {QStringLiteral("SITUAÇÃO"), 133, 33, columnValue(QStringLiteral("SITUACAO_CHEQUE"))},
        {QStringLiteral("LCTO."), 167, 23, columnValue(QStringLiteral("CODLANCCAIXA"))},
    };
}

} // namespace

Report chequesReport()
{
    Report r;
    r.name = QStringLiteral("ppRCHQCLI");
    r.title = QStringLiteral("RELATÓRIO DE CHEQUES RECEBIDOS");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    // The caption rows sit at 0 and 3.8, each 3.6 tall, with the rule at 8. The height of 9 leaves
    // one unit below the rule.
    const QList<TableColumn> first = chequeColumns();
    const QList<TableColumn> second = detailColumns();
    r.columnHeader.add(captionRow(first, 0, 3.6, Caption));
    r.columnHeader.add(captionRow(second, 3.8, 3.6, Caption));
    r.columnHeader.add(horizontalLine(8, 0, width));
    r.columnHeader.height = 9;

    const QString value = QStringLiteral("VL_CHQ");
    // The summary totals look these aggregates up by the names "cheques" and "valor".
    r.aggregates = {Aggregate::count(QStringLiteral("cheques")), Aggregate::sum(QStringLiteral("valor"), value)};

    // The first line runs from 0.6 to 4.6 and the second from 4.8 to 8.4, then the rule at 8.8
    // inside the height of 9.2.
    r.detail.add(valueRow(first, 0.6, 4, Body));
    // Only the second line stretches, so first-line values that are too long are cut. std::get
    // throws if valueRow yields anything other than a TextElement.
    for (Element& e : valueRow(second, 4.8, 3.6, Small)) {
        auto& text = std::get<TextElement>(e);
        text.stretches = true; // a long trail wraps instead of being cut
        r.detail.add(text);
    }
    r.detail.add(horizontalLine(8.8, 0, width, 0.1));
    r.detail.height = 9.2;

    r.summary.add(horizontalLine(1, 0, width, 0.4));
    const FontSpec strong = Body.withSize(9).asBold();
    // The two summary lines sit 4.6 apart, at 2.5 and 7.1, and the band height of 12.5 covers the
    // second one to 11.5.
    r.summary.add(label(QRectF(0, 2.5, 50, 4.4), QStringLiteral("Nº DE CHEQUES:"), strong));
    r.summary.add(
        total(QRectF(50, 2.5, 20, 4.4), QStringLiteral("cheques"), Format::integer(), strong, Qt::AlignRight));
    r.summary.add(label(QRectF(0, 7.1, 50, 4.4), QStringLiteral("VALOR TOTAL DOS CHEQUES:"), strong));
    r.summary.add(total(QRectF(50, 7.1, 30, 4.4), QStringLiteral("valor"), Format::money(), strong, Qt::AlignRight));
    r.summary.height = 12.5;
    return r;
}

} // namespace reports::layouts
