/*
 * Lets the user pick one of the product report choices and prints it as a laid-out report. The
 * constructor makes one radio button per entry of productReportChoices, with the entry's position
 * as the button id. print reads that id back against a fresh call of the same function, so both
 * calls must list the choices in the same order. print then points the PRODUTO dataset at the
 * choice's query and feeds its rows to the best-sellers or the low-stock layout.
 */
#include "reports/ui/tfrelatprodoutros.h"

#include "data/data_module.h"
#include "reports/company_reader.h"
#include "reports/dataset_rows.h"
#include "reports/layouts/best_sellers_report.h"
#include "reports/layouts/low_stock_report.h"
#include "reports/product_reports.h"
#include "reports/report_layouter.h"
#include "reports/ui/report_view.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

TFRelatProdOutros::TFRelatProdOutros(ReportScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_context(std::move(context)),
      m_products(m_context.server.dataset(QStringLiteral("PRODUTO")))
{
    setObjectName(QStringLiteral("FRelatProdOutros"));
    setTitle(QStringLiteral("RELATÓRIOS COMPLEMENTARES"));
    auto* box = new QGroupBox(QStringLiteral("Imprimir"));
    box->setObjectName(QStringLiteral("rgImprimir"));
    auto* layout = new QVBoxLayout(box);
    m_choices = new QButtonGroup(this);
    const QList<ProductReportChoice> choices = productReportChoices();
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices[i].caption);
        button->setObjectName(QStringLiteral("rbEscolha%1").arg(i));
        m_choices->addButton(button, i);
        layout->addWidget(button);
    }
    // Checking the first button means checkedId is not -1 when print runs, provided the list holds
    // at least one choice.
    m_choices->button(0)->setChecked(true);
    body()->addWidget(box);
    buttonRow()->addStretch();
    addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { print(); });
    fitToScreen();
}

void TFRelatProdOutros::print()
{
    const ProductReportChoice choice = productReportChoices().value(m_choices->checkedId());
    // The query must be set before DatasetRows reads the dataset below.
    m_products->setQuery(choice.query);
    ReportInputs inputs;
    inputs.company = readCompanyHeader(m_context.server.connection());
    inputs.title = choice.title;
    const LaidOutDocument document =
        layOutReport(choice.bestSellers ? layouts::bestSellersReport() : layouts::lowStockReport(),
                     DatasetRows(*m_products), inputs);
    reports::showReport(document, m_context.viewReport, this);
}

} // namespace reports
