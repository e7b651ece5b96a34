/*
 * Lays a report out over a dataset's rows, with the company header read from the rows' connection
 * and the given parameters. It then hands the document to the configured viewer, or to the
 * preview.
 */
#include "forms/search_outputs.h"

#include "data/dataset.h"
#include "reports/company_reader.h"
#include "reports/dataset_rows.h"
#include "reports/report_layouter.h"
#include "reports/ui/report_preview.h"

namespace forms {

void showReportOver(const reports::Report& report, data::Dataset& rows, const SearchOutputs& outputs, QWidget* parent,
                    const QHash<QString, QVariant>& parameters)
{
    reports::ReportInputs inputs;
    inputs.company = reports::readCompanyHeader(rows.connection());
    inputs.parameters = parameters;
    const reports::LaidOutDocument document = reports::layOutReport(report, reports::DatasetRows(rows), inputs);
    // An empty std::function means no viewer was configured, so the standard preview is used.
    if (outputs.showReport)
        outputs.showReport(document, parent);
    else
        reports::preview(document, parent);
}

} // namespace forms
