/*
 * Sends every laid-out report to the screen's viewer when one is set and to the modal preview
 * otherwise; showReportOver first lays the report out over the dataset's current rows, with the
 * company header read over that dataset's own connection and the caller's parameters.
 */
#include "reports/ui/report_view.h"

#include "data/dataset.h"
#include "reports/company_reader.h"
#include "reports/dataset_rows.h"
#include "reports/report_layouter.h"
#include "reports/ui/report_preview.h"

namespace reports {

void showReport(const LaidOutDocument& document, const ReportViewer& viewer, QWidget* parent)
{
    if (viewer)
        viewer(document, parent);
    else
        preview(document, parent);
}

void showReportOver(const Report& report, data::Dataset& rows, const ReportViewer& viewer, QWidget* parent,
                    const QHash<QString, QVariant>& parameters)
{
    ReportInputs inputs;
    inputs.company = readCompanyHeader(rows.connection());
    inputs.parameters = parameters;
    showReport(layOutReport(report, DatasetRows(rows), inputs), viewer, parent);
}

} // namespace reports
