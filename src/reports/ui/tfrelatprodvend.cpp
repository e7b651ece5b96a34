/*
 * Collects the filter for a products-sold analysis, runs the summing in a BackgroundAnalysis built
 * from the server parameters, and prints the result. Picking a search kind shows the shift or the
 * period boxes and enables the group box; typing a group queries GRUPO into a small grid that the
 * arrow keys walk. startAnalysis checks the filter and starts the worker with a fresh shared
 * ProductsSold for it to fill. When finished fires, analysisEnded stores the sums locally, writes
 * the text into the pane and calls printResult, which prints that text or the A4 list read back
 * from the local RELAPRODVEND.
 */
#include "reports/ui/tfrelatprodvend.h"

#include "data/data_module.h"
#include "data/dataset_model.h"
#include "forms/grid_columns.h"
#include "platform/operation_error.h"
#include "reports/company_reader.h"
#include "reports/dataset_rows.h"
#include "reports/layouts/products_sold_list.h"
#include "reports/report_layouter.h"
#include "reports/ui/background_analysis.h"
#include "reports/ui/non_fiscal_text.h"
#include "reports/ui/report_delivery.h"
#include "reports/ui/report_view.h"
#include "reports/ui/sales_search_boxes.h"
#include "reports/ui/system_printer_picker.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString NothingSold = QStringLiteral("Nenhuma venda localizada de acordo \r\ncom os parâmetros selecionados!");

const QList<data::GridColumn> GroupColumns{{QStringLiteral("NMGRUPO"), QStringLiteral("Grupo")}};

} // namespace

TFRelatProdVend::TFRelatProdVend(ReportScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_context(std::move(context)),
      m_groups(m_context.server.dataset(QStringLiteral("GRUPO"))), m_boxes("edTurno"),
      m_analysis(new BackgroundAnalysis(m_context.serverParams, data::Role::Server, this))
{
    setObjectName(QStringLiteral("FRelatProdVend"));
    setTitle(QStringLiteral("RELATÓRIO DE PRODUTOS VENDIDOS"));

    auto* searchBox = new QGroupBox(QStringLiteral("Localizar por:"));
    auto* kindRow = new QHBoxLayout(searchBox);
    m_kinds = new QButtonGroup(this);
    // "&&": an ampersand, not a shortcut mark.
    const char* kindCaptions[] = {"0 - Turno", "1 - Período", "2 - Grupo && Turno", "3 - Grupo && Período"};
    // The loop index becomes the button id, which kindChosen and startAnalysis treat as the
    // SalesFilter kind: 0 shift, 1 period, 2 group and shift, 3 group and period.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kindCaptions[i]));
        button->setObjectName(QStringLiteral("rbTipo%1").arg(i));
        m_kinds->addButton(button, i);
        kindRow->addWidget(button);
    }
    kindRow->addStretch();
    body()->addWidget(searchBox);

    auto* values = new QGridLayout;
    values->addWidget(m_boxes.shiftRow, 0, 0, 1, 2);
    values->addWidget(m_boxes.periodRow, 1, 0, 1, 2);
    values->addWidget(new QLabel(QStringLiteral("Informe o grupo:")), 2, 0);
    m_group = new QLineEdit;
    m_group->setObjectName(QStringLiteral("edGrupo"));
    m_group->setMaxLength(20);
    // The filter lets the arrow keys move through the group grid while the focus stays in the box
    // (see eventFilter).
    m_group->installEventFilter(this);
    values->addWidget(m_group, 2, 1);
    m_groupGrid = new QTableView;
    m_groupGrid->setObjectName(QStringLiteral("dbgGrupos"));
    forms::setUpRowGrid(m_groupGrid);
    m_groupModel = new data::DatasetModel(*m_groups, GroupColumns, this);
    m_groupGrid->setModel(m_groupModel);
    m_groupModel->linkSelection(m_groupGrid->selectionModel());
    m_groupGrid->setFocusPolicy(Qt::NoFocus);
    m_groupGrid->setFixedHeight(m_groupGrid->verticalHeader()->defaultSectionSize() * 5);
    m_groupGrid->hide();
    values->addWidget(m_groupGrid, 3, 1);
    values->addWidget(new QLabel(QStringLiteral("Modelo de Impressão:")), 4, 0);
    m_model = new QComboBox;
    m_model->setObjectName(QStringLiteral("cbModelo"));
    m_model->addItems({QStringLiteral("0 - Cupom"), QStringLiteral("1 - A4")});
    values->addWidget(m_model, 4, 1, Qt::AlignLeft);
    values->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    m_analyse = makeButton(QStringLiteral("Analisar"), "btAnalisar");
    m_cancel = makeButton(QStringLiteral("Cancelar"), "btCancelar");
    buttons->addWidget(m_analyse);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(values);
    left->addLayout(buttons);
    left->addStretch();

    auto* analysisRow = new QHBoxLayout;
    analysisRow->addLayout(left, 1);
    m_pane = textReportPane();
    m_pane->setMinimumHeight(360);
    analysisRow->addWidget(m_pane);
    body()->addLayout(analysisRow, 1);

    m_progress = analysisProgressBar();
    body()->addWidget(m_progress);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStatus"));
    body()->addWidget(m_status);
    setSeparatorVisible(false);

    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int kind) { kindChosen(kind); });
    // textEdited fires only on user edits and not on the setText calls in moveInGroups and
    // groupLeft, so choosing a group does not rerun the search.
    connect(m_group, &QLineEdit::textEdited, this, [this](const QString& text) { run([&] { groupTyped(text); }); });
    connect(m_group, &QLineEdit::editingFinished, this, [this] { groupLeft(); });
    connect(m_analyse, &QPushButton::clicked, this, [this] { run([this] { startAnalysis(); }); });
    connect(m_cancel, &QPushButton::clicked, m_analysis, &BackgroundAnalysis::cancel);
    // Example: done 3 of total 10 gives range 0..0, which Qt shows as a busy bar; done 10 of 10
    // gives range 0..1 at value 1, a full bar.
    connect(m_analysis, &BackgroundAnalysis::progressed, this, [this](int done, int total) {
        m_progress->setRange(0, done >= total ? 1 : 0); // busy until the sums arrive
        m_progress->setValue(done >= total ? 1 : 0);
    });
    connect(m_analysis, &BackgroundAnalysis::finished, this, [this] { analysisEnded(); });
    // No kind is checked yet, so -1 hides both the shift and the period rows and disables the
    // group box until the user picks a kind.
    kindChosen(-1);
    setAnalysing(false);
    fitToScreen();
}

TFRelatProdVend::~TFRelatProdVend()
{
    // The group box may still report leaving while the window goes.
    m_group->removeEventFilter(this);
    m_group->disconnect(this);
    // The model was built over *m_groups, a member destroyed after this body but before the base
    // class deletes its child widgets. Deleting the grid and the model here removes them while
    // that dataset still exists.
    delete m_groupGrid;
    delete m_groupModel;
}

void TFRelatProdVend::kindChosen(int kind)
{
    m_boxes.shiftRow->setVisible(kind == 0 || kind == 2);
    m_boxes.periodRow->setVisible(kind == 1 || kind == 3);
    m_group->setEnabled(kind == 2 || kind == 3);
}

bool TFRelatProdVend::eventFilter(QObject* watched, QEvent* event)
{
    // This applies only while the grid is shown; otherwise the arrows reach the line edit as
    // usual.
    if (watched == m_group && event->type() == QEvent::KeyPress && m_groupGrid->isVisible()) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            moveInGroups(1);
            // Returning true swallows the key, so the cursor in the box does not move as well.
            return true;
        case Qt::Key_Up:
        case Qt::Key_Left:
            moveInGroups(-1);
            return true;
        default:
            break;
        }
    }
    return ScreenShell::eventFilter(watched, event);
}

void TFRelatProdVend::groupTyped(const QString& text)
{
    if (text.isEmpty()) {
        m_groupGrid->hide();
        return;
    }
    const data::SearchStatement groups = groupChoiceStatement(text);
    m_groups->setQuery(groups.select, groups.params);
    m_groupGrid->show();
}

void TFRelatProdVend::moveInGroups(int step)
{
    if (!m_groups->isOpen() || m_groups->isEmpty())
        return;
    step > 0 ? m_groups->next() : m_groups->prior();
    m_group->setText(m_groups->value(QStringLiteral("NMGRUPO")).toString());
}

void TFRelatProdVend::groupLeft()
{
    // Leaving the box completes a partial entry to the name of the group the grid has as current;
    // an empty box is left empty.
    if (!m_group->text().isEmpty() && m_groupGrid->isVisible() && m_groups->isOpen() && !m_groups->isEmpty())
        m_group->setText(m_groups->value(QStringLiteral("NMGRUPO")).toString());
    m_groupGrid->hide();
}

void TFRelatProdVend::startAnalysis()
{
    // A second click while the worker runs is ignored, so m_result and m_filter do not change
    // under a running analysis.
    if (m_analysis->isRunning())
        return;
    const int kind = m_kinds->checkedId();
    // checkedId stays -1 until a kind button is clicked, since kindChosen(-1) leaves none checked.
    if (kind < 0)
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Informe um campo de pesquisa!"));
    SalesFilter filter = m_boxes.filter(static_cast<SalesFilter::Kind>(kind));
    filter.group = m_group->text();
    filter.check();
    // The filter is stored only after check passes, so a refused filter leaves the last run's
    // filter in place for printing.
    m_filter = filter;
    // Each run gets a new result object. The worker captures its own copies of the shared pointer
    // and of the filter, and never reads the screen's members.
    auto result = std::make_shared<ProductsSold>();
    m_result = result;
    m_status->setText(QStringLiteral("Analisando..."));
    setAnalysing(true);
    m_analysis->start([filter, result](data::Connection& connection, const AnalysisControl& control) {
        *result = sumProductsSold(connection, filter, control);
    });
}

void TFRelatProdVend::setAnalysing(bool analysing)
{
    // During a run only Cancelar is usable among these buttons; the kind radios and Analisar stay
    // disabled until analysisEnded.
    for (QAbstractButton* b : m_kinds->buttons())
        b->setEnabled(!analysing);
    m_analyse->setEnabled(!analysing);
    m_cancel->setEnabled(analysing);
}

void TFRelatProdVend::analysisEnded()
{
    setAnalysing(false);
    // Returns the bar to an idle 0..100 range at zero, undoing the busy range that the progress
    // handler set.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    // A cancelled run stops here, without reading m_result or raising the worker's failure.
    if (m_analysis->wasCancelled()) {
        m_status->setText(QStringLiteral("Análise cancelada."));
        return;
    }
    m_status->clear();
    run([this] {
        // A failure in the worker is raised here, inside run, before the result is looked at.
        m_analysis->rethrowFailure();
        if (m_result->products.isEmpty())
            throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"), NothingSold);
        m_status->setText(QStringLiteral("Aguarde..."));
        m_pane->clear();
        // The sums go into the local database first, because the A4 branch of printResult reads
        // them back from RELAPRODVEND.
        keepProductsSold(m_context.local.connection(), *m_result);
        m_status->setText(QStringLiteral("Preparando impressão..."));
        const QStringList lines =
            productsSoldText(readShopTextHeader(m_context.server.connection()), m_filter, *m_result);
        // The pane's text is what the Cupom model prints, so it must be filled before printResult
        // is called.
        m_pane->setPlainText(lines.join(QLatin1Char('\n')));
        m_status->setText(QStringLiteral("Concluído."));
        printResult();
    });
}

void TFRelatProdVend::printResult()
{
    // Index 0 is "0 - Cupom". The pane's text goes to the context's printers or, when the context
    // has none, to the system printer picker; the PDF path is passed both to the print and to
    // reportDelivery.
    if (m_model->currentIndex() == 0) {
        SystemPrinterPicker system(this);
        const QString pdf = fallbackPdfPath(m_context.root, QStringLiteral("ProdutosVendidos.pdf"));
        reportDelivery(messages(),
                       printNonFiscalText(m_context.local, m_pane->toPlainText(),
                                          m_context.printers ? *m_context.printers : system, pdf),
                       pdf, QStringLiteral("Relatório"));
        return;
    }
    const std::unique_ptr<data::Dataset> rows = m_context.local.dataset(QStringLiteral("RELAPRODVEND"));
    // The A4 model reads the local RELAPRODVEND rows written by keepProductsSold and passes the
    // filter's description parts, joined by spaces, as the report's filter parameter.
    rows->setQuery(productsSoldRowsStatement());
    ReportInputs inputs;
    inputs.company = readCompanyHeader(m_context.server.connection());
    inputs.parameters.insert(QString::fromLatin1(layouts::ProductsSoldFilter),
                             m_filter.description().join(QLatin1Char(' ')));
    const LaidOutDocument document = layOutReport(layouts::productsSoldList(), DatasetRows(*rows), inputs);
    reports::showReport(document, m_context.viewReport, this);
}

} // namespace reports
