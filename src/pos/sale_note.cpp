/*
 * Builds the A4 note of a recorded sale. saleNoteDocument reads the sale through readRecordedSale
 * and turns it into in-memory report rows, one per item, with the sale's header fields repeated on
 * each. It adds the due-date notes that instalmentNotes derives from the credit and card plans. It
 * then lays the report out with the company header read from the same connection.
 */
#include "pos/sale_note.h"

#include "data/connection.h"
#include "platform/operation_error.h"
#include "pos/recorded_sale.h"
#include "reports/company_reader.h"
#include "reports/layouts/sale_note_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"

namespace pos {

namespace {

// When the sale's instalments fall due, per plan (credit first, then card):
// the first due date and, with more than one instalment, the interval.
QStringList instalmentNotes(const RecordedSale& sale)
{
    QStringList notes;
    for (const QList<RecordedInstalment>& plan : {sale.credit, sale.card}) {
        if (plan.isEmpty())
            continue;
        // Only the first instalment's due date is written out; the later ones are described by the
        // interval below.
        notes << QStringLiteral("A 1ª parcela vencerá em %1.").arg(plan[0].due.toString(QStringLiteral("dd/MM/yyyy")));
        if (plan.size() > 1)
            notes
                << QStringLiteral("As demais parcelas vencerão a cada %1 dia(s).").arg(plan[0].due.daysTo(plan[1].due));
    }
    return notes;
}

} // namespace

reports::LaidOutDocument saleNoteDocument(data::Connection& connection, SaleNoteSource source, qint32 saleNumber)
{
    const std::optional<RecordedSale> sale = readRecordedSale(connection, saleNumber);
    // With no recorded sale under that number there is nothing to print, so an error is raised
    // instead of laying out an empty note.
    if (!sale)
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Venda Nº %1 não localizada!").arg(saleNumber));
    reports::MemoryRows rows;
    for (const SaleItem& i : sale->items)
        rows.append({{QStringLiteral("NRVENDA"), sale->number},
                     {QStringLiteral("USUARIO"), sale->user},
                     {QStringLiteral("TPPGTO"), sale->paymentText},
                     {QStringLiteral("DTCAD"), sale->date},
                     {QStringLiteral("CODBARRAS"), i.barcode},
                     {QStringLiteral("NMPROD"), i.name},
                     {QStringLiteral("VLPROD"), QVariant::fromValue(i.unitPrice)},
                     {QStringLiteral("QTD"), QVariant::fromValue(i.quantity)},
                     {QStringLiteral("UNIDMED"), i.unit},
                     {QStringLiteral("VLSUBTOTAL"), QVariant::fromValue(i.subtotal)},
                     {QStringLiteral("PCTDESC"), QVariant::fromValue(i.discountPercent)},
                     {QStringLiteral("VL_TOT_DESC"), QVariant::fromValue(i.totalDiscount)},
                     {QStringLiteral("VLTOTALCOBRADO"), QVariant::fromValue(i.total)}});
    reports::Report report = reports::layouts::saleNoteReport(instalmentNotes(*sale));
    // A sale recorded on this terminal is printed under another report name; the layout and rows
    // stay the same.
    if (source == SaleNoteSource::Terminal)
        report.name = QStringLiteral("pprCFA4Off");
    reports::ReportInputs inputs;
    inputs.company = reports::readCompanyHeader(connection);
    return reports::layOutReport(report, rows, inputs);
}

} // namespace pos
