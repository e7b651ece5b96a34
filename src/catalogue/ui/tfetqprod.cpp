/*
 * Label configuration dialog. The user picks a sheet format and can set one label count for every
 * product. "Gerar etiquetas" then has PriceLabelList generate the labels, reads them from the
 * local ETQPROD dataset and lays them out as a report, with the company header read from the
 * server connection. Each progress update fills three status labels and processes events, so the
 * dialog repaints during long work.
 */
#include "catalogue/ui/tfetqprod.h"

#include "catalogue/price_label_list.h"
#include "data/data_module.h"
#include "reports/company_reader.h"
#include "reports/dataset_rows.h"
#include "reports/layouts/price_labels.h"
#include "reports/report_layouter.h"
#include "reports/ui/report_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace catalogue {

namespace {

// Processes pending events such as repaints, but leaves user input queued, so no button handler
// can start from inside this call.
void letPaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

TFEtqProd::TFEtqProd(platform::MessageService& messages, PriceLabelList& list, data::DataModule& local,
                     data::Connection& server, reports::ReportViewer showReport, QWidget* parent)
    : ScreenShell(messages, parent), m_list(list), m_local(local), m_server(server), m_showReport(std::move(showReport))
{
    setObjectName(QStringLiteral("FEtqProd"));
    setTitle(QStringLiteral("CONFIGURAÇÃO DE ETIQUETA"));

    m_sheet = new QComboBox;
    m_sheet->setObjectName(QStringLiteral("cbFormato"));
    // Index 0 is A4 and index 1 is Letter. generate() picks the layout by this index, so the item
    // order must stay as it is.
    m_sheet->addItems({QStringLiteral("A4      (31,0x63,5mm) - 27 Etiquetas por página"),
                       QStringLiteral("Carta (25,4x66,7mm) - 30 Etiquetas por página")});
    m_sheet->setCurrentIndex(0);
    auto* format = new QFormLayout;
    format->addRow(QStringLiteral("Formato da Etiqueta:"), m_sheet);
    body()->addLayout(format);

    auto* all = new QGroupBox(QStringLiteral("Qtde. de etiqueta para todos os produtos"));
    m_count = new QSpinBox;
    m_count->setObjectName(QStringLiteral("ceQtde"));
    // Counts from 0 to 9999 are accepted, starting at 1. What a count of 0 does is left to
    // setCountOfAll.
    m_count->setRange(0, 9999);
    m_count->setValue(1);
    QPushButton* apply = makeButton(QStringLiteral("Aplicar"), "btAplicar");
    connect(apply, &QPushButton::clicked, this, [this] { run([this] { applyToAll(); }); });
    m_applyProgress = new QProgressBar;
    m_applyProgress->setObjectName(QStringLiteral("pbAplicar"));
    // With a range of 0..1 the bar is only ever empty or full: it marks completion, not progress.
    m_applyProgress->setRange(0, 1);
    m_applyProgress->setValue(0);
    m_applyStatus = new QLabel;
    m_applyStatus->setObjectName(QStringLiteral("lblAplicar"));
    auto* allRow = new QHBoxLayout(all);
    allRow->addWidget(m_count);
    allRow->addWidget(apply);
    allRow->addWidget(m_applyProgress, 1);
    allRow->addWidget(m_applyStatus);
    body()->addWidget(all);

    auto* status = new QGroupBox(QStringLiteral("Status"));
    m_step = new QLabel;
    m_step->setObjectName(QStringLiteral("lblEtapa"));
    m_product = new QLabel;
    m_product->setObjectName(QStringLiteral("lblProduto"));
    m_labels = new QLabel;
    m_labels->setObjectName(QStringLiteral("lblQtde"));
    auto* statusForm = new QFormLayout(status);
    statusForm->addRow(QStringLiteral("Etapa:"), m_step);
    statusForm->addRow(QStringLiteral("Produto:"), m_product);
    statusForm->addRow(QStringLiteral("Etiquetas:"), m_labels);
    body()->addWidget(status);
    body()->addStretch();

    addButton(QStringLiteral("Gerar etiquetas"), "btGerar", [this] { generate(); });
    addButton(QStringLiteral("Fechar"), "btFechar", [this] { reject(); });
    buttonRow()->addStretch();
    setMinimumWidth(560);
    fitToScreen();
}

void TFEtqProd::applyToAll()
{
    m_applyStatus->setText(QStringLiteral("Aguarde..."));
    m_applyProgress->setValue(0);
    // Repaints "Aguarde..." before setCountOfAll runs. Without this, the text would only appear
    // after the work had finished.
    letPaint();
    m_list.setCountOfAll(m_count->value());
    m_applyProgress->setValue(1);
    m_applyStatus->setText(QStringLiteral("Concluído!"));
}

void TFEtqProd::generate()
{
    // Called for each progress report from the list, with the step, the product and the label
    // count, then repaints.
    m_list.generateLabels([this](const QString& step, const QString& product, int labels) {
        m_step->setText(step);
        m_product->setText(product);
        m_labels->setText(QString::number(labels));
        letPaint();
    });
    // The dataset exists only for this call and is read with printedLabelsStatement.
    const std::unique_ptr<data::Dataset> labels = m_local.dataset(QStringLiteral("ETQPROD"));
    labels->setQuery(printedLabelsStatement());
    reports::ReportInputs inputs;
    inputs.company = reports::readCompanyHeader(m_server);
    // Index 1 chooses the Letter layout; any other index, including 0, chooses A4.
    const reports::LaidOutDocument document = reports::layOutReport(
        m_sheet->currentIndex() == 1 ? reports::layouts::priceLabelsLetter() : reports::layouts::priceLabelsA4(),
        reports::DatasetRows(*labels), inputs);
    reports::showReport(document, m_showReport, this);
}

} // namespace catalogue
