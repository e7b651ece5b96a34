/*
 * Writes the text into the CONTEUDO column of the CF row with NRCAD 1. It inserts that row when
 * the query finds none and edits it otherwise, then posts the change and returns the open dataset
 * positioned on that row.
 */
#include "reports/non_fiscal_text_row.h"

#include "data/data_module.h"
#include "data/dataset.h"

namespace reports {

std::unique_ptr<data::Dataset> storeNonFiscalText(data::DataModule& local, const QString& text)
{
    std::unique_ptr<data::Dataset> cf = local.dataset(QStringLiteral("CF"));
    cf->setQuery(QStringLiteral("select * from CF where NRCAD = ?"), {1});
    if (cf->isEmpty()) {
        cf->insert();
        cf->setValue(QStringLiteral("NRCAD"), 1);
    } else {
        cf->edit();
    }
    cf->setValue(QStringLiteral("CONTEUDO"), text);
    cf->post();
    return cf;
}

} // namespace reports
