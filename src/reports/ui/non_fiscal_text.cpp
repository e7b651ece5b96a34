#include "non_fiscal_text.h"

#include "data/data_module.h"
#include "reports/dataset_rows.h"
#include "reports/layouts/non_fiscal_receipt.h"
#include "reports/report_layouter.h"

namespace reports {

Delivery printNonFiscalText(data::DataModule& local, const QString& text, const PrinterPicker& printers,
                            const QString& pdfPath)
{
    const std::unique_ptr<data::Dataset> cf = local.dataset(QStringLiteral("CF"));
    cf->setQuery(QStringLiteral("select * from CF where NRCAD = ?"), {1});
    if (cf->isEmpty()) {
        cf->insert();
        cf->setValue(QStringLiteral("NRCAD"), 1);
    } else {
        cf->edit();
    }
    cf->setValue(QStringLiteral("CONTEUDO"), text);
    cf->post();

    const DatasetRows rows(*cf);
    return printWithoutPreview(layOutReport(layouts::nonFiscalReceipt(), rows, {}), printers, pdfPath);
}

} // namespace reports
