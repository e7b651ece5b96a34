/*
 * Runs the profit report screen. A search by shift or by period loads the matching sales into the
 * grid and remembers the filter; Analisar copies that filter, the shop header and the chosen line
 * options into a job run by the background analysis, and when it finishes the text it produced
 * fills the pane that Imprimir prints. Switching the search kind drops the remembered filter, and
 * setAnalysing keeps the buttons in step with whether a search is held and an analysis is running.
 * Searching and analysing are started through run.
 */
#include "reports/ui/tfrelatlucro.h"

#include "data/column_table.h"
#include "data/data_module.h"
#include "data/dataset_model.h"
#include "forms/grid_columns.h"
#include "forms/row_look_delegate.h"
#include "platform/operation_error.h"
#include "reports/ui/background_analysis.h"
#include "reports/ui/report_delivery.h"
#include "reports/ui/sales_search_boxes.h"
#include "reports/ui/system_printer_picker.h"
#include "reports/ui/text_document_printer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

// One caption per checkbox, in the same order as the flags chosenOptions fills; the array size
// ties the list to OptionCount.
const char* const OptionCaptions[TFRelatLucro::OptionCount] = {"Nº Item",      "Cód. Barras", "Código do Ajuste",
                                                               "Nº Venda",     "Valor Venda", "Valor Custo",
                                                               "Qtd. Vendida", "Acréscimos",  "Descontos"};

QList<data::GridColumn> saleColumns()
{
    // Pairs of field name and grid caption, in the grid's column order.
    const char* columns[][2] = {
        {"NRVENDA", "Nº Venda"},
        {"CODPROD", "Cód."},
        {"CODBARRAS", "Cód. Barras"},
        {"NMPROD", "Produto"},
        {"QTD", "Qtde."},
        {"VLPROD", "Valor Unit."},
        {"VLSUBTOTAL", "Sub Total"},
        {"VL_TOT_ACRES", "Acrésc. (R$)"},
        {"VL_TOT_DESC", "Desc. (R$)"},
        {"VLTOTALCOBRADO", "Total"},
        {"DTCAD", "Data"},
        {"NRAFCAIXA", "Turno"},
        {"TPPGTO", "Forma de Pgto."},
        {"HRCAD", "Hora"},
    };
    QList<data::GridColumn> list;
    data::appendColumns(list, columns);
    return list;
}

} // namespace

// m_sales and m_analysis read m_context, the moved-in copy declared before them, never the
// moved-from parameter; the search box for the shift is named edValor.
TFRelatLucro::TFRelatLucro(ReportScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_context(std::move(context)),
      m_sales(m_context.server.dataset(QStringLiteral("VENDAS"))), m_boxes("edValor"),
      m_analysis(new BackgroundAnalysis(m_context.serverParams, data::Role::Server, this))
{
    setObjectName(QStringLiteral("FRelatLucro"));
    setTitle(QStringLiteral("RELATÓRIO DE LUCRO EM VENDAS"));

    // The search.
    auto* searchBox = new QGroupBox(QStringLiteral("Pesquisar por:"));
    auto* searchRow = new QHBoxLayout(searchBox);
    m_byShift = new QRadioButton(QStringLiteral("0 - Turno"));
    m_byShift->setObjectName(QStringLiteral("rbTurno"));
    m_byPeriod = new QRadioButton(QStringLiteral("1 - Período"));
    m_byPeriod->setObjectName(QStringLiteral("rbPeriodo"));
    // Shift is the default kind; kindChanged, called at the end, shows its row and hides the
    // period row.
    m_byShift->setChecked(true);
    searchRow->addWidget(m_byShift);
    searchRow->addWidget(m_byPeriod);
    searchRow->addSpacing(16);
    searchRow->addWidget(m_boxes.shiftRow);
    searchRow->addWidget(m_boxes.periodRow);
    m_find = makeButton(QStringLiteral("Localizar"), "btLocalizar");
    searchRow->addWidget(m_find);
    searchRow->addStretch();
    body()->addWidget(searchBox);

    // The items found.
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgVendas"));
    forms::setUpRowGrid(m_grid);
    m_model = new data::DatasetModel(*m_sales, saleColumns(), this);
    m_grid->setModel(m_model);
    m_model->linkSelection(m_grid->selectionModel());
    m_grid->setItemDelegate(forms::cancelledRowsLook(*m_sales, m_grid));
    // The columns are fitted from the VENDAS metadata, and the grid's minimum width is the width
    // they take, capped at 1240.
    const int gridWidth = forms::fitGridColumns(m_grid, saleColumns(),
                                                m_context.server.connection().metadata(QStringLiteral("VENDAS")), 1240);
    m_grid->setMinimumWidth(std::min(gridWidth, 1240));
    // Room for six rows.
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 6);
    body()->addWidget(m_grid, 2);

    // The analysis: its options at the left, the report at the right.
    auto* analysisRow = new QHBoxLayout;
    auto* optionsColumn = new QVBoxLayout;
    auto* kindBox = new QGroupBox(QStringLiteral("Tipo de relatório"));
    auto* kindLayout = new QVBoxLayout(kindBox);
    m_detailed = new QRadioButton(QStringLiteral("Relatório detalhado"));
    m_detailed->setObjectName(QStringLiteral("rbDetalhado"));
    m_consolidated = new QRadioButton(QStringLiteral("Relatório Consolidado"));
    m_consolidated->setObjectName(QStringLiteral("rbConsolidado"));
    m_detailed->setChecked(true);
    kindLayout->addWidget(m_detailed);
    kindLayout->addWidget(m_consolidated);
    optionsColumn->addWidget(kindBox);
    auto* linesBox = new QGroupBox(QStringLiteral("Informações de cada item"));
    auto* linesGrid = new QGridLayout(linesBox);
    // All nine boxes start checked and are named cbOpcao1 to cbOpcao9, two per row of the grid:
    // index 4 lands at row 2, column 0.
    for (int i = 0; i < OptionCount; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(OptionCaptions[i]));
        box->setObjectName(QStringLiteral("cbOpcao%1").arg(i + 1));
        box->setChecked(true);
        linesGrid->addWidget(box, i / 2, i % 2);
        m_options[static_cast<size_t>(i)] = box;
    }
    optionsColumn->addWidget(linesBox);
    auto* analysisButtons = new QHBoxLayout;
    m_analyse = makeButton(QStringLiteral("Analisar"), "btAnalisar");
    m_cancel = makeButton(QStringLiteral("Cancelar"), "btCancelar");
    auto* help = makeButton(QStringLiteral("?"), "btAjuda");
    help->setToolTip(QStringLiteral("Código do ajuste"));
    // Just wide enough for two question marks plus padding.
    help->setFixedWidth(help->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 24);
    analysisButtons->addWidget(m_analyse);
    analysisButtons->addWidget(m_cancel);
    analysisButtons->addWidget(help);
    analysisButtons->addStretch();
    optionsColumn->addLayout(analysisButtons);
    optionsColumn->addStretch();
    analysisRow->addLayout(optionsColumn);
    m_pane = textReportPane();
    analysisRow->addWidget(m_pane, 1);
    body()->addLayout(analysisRow, 3);

    m_progress = analysisProgressBar();
    body()->addWidget(m_progress);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("stbStatus"));
    body()->addWidget(m_status);

    buttonRow()->addStretch();
    addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { print(); });

    // The two radio buttons share the search group and exclude each other, so m_byShift toggles on
    // every switch of kind and one connection is enough.
    connect(m_byShift, &QRadioButton::toggled, this, [this] { kindChanged(); });
    // search can throw an OperationError, as can the steps of starting an analysis, so both run
    // inside run.
    connect(m_find, &QPushButton::clicked, this, [this] { run([this] { search(); }); });
    connect(m_analyse, &QPushButton::clicked, this, [this] { run([this] { startAnalysis(); }); });
    // The cancel goes straight to the analysis object; analysisEnded later tells a cancelled run
    // apart through wasCancelled.
    connect(m_cancel, &QPushButton::clicked, m_analysis, &BackgroundAnalysis::cancel);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    // While Consolidado is checked the per-item options are disabled; their check states are kept
    // and still go into chosenOptions.
    connect(m_consolidated, &QRadioButton::toggled, this, [this](bool on) {
        for (QCheckBox* box : m_options)
            box->setEnabled(!on);
    });
    // total and done come from the analysis; with total 0 the bar shows as busy until
    // analysisEnded sets its range back.
    connect(m_analysis, &BackgroundAnalysis::progressed, this, [this](int done, int total) {
        m_progress->setRange(0, total); // no total yet: busy
        m_progress->setValue(done);
    });
    connect(m_analysis, &BackgroundAnalysis::finished, this, [this] { analysisEnded(); });
    // Sets the rows' visibility and clears any search, then setAnalysing leaves Analisar and
    // Cancelar off for an idle screen with nothing found.
    kindChanged();
    setAnalysing(false);
    fitToScreen();
}

TFRelatLucro::~TFRelatLucro()
{
    // The grid goes while the dataset it shows is still there.
    delete m_grid;
    delete m_model;
}

// The grid keeps showing the old rows, but the remembered search is dropped, so Analisar stays off
// until a new search finds rows.
void TFRelatLucro::kindChanged()
{
    const bool shift = m_byShift->isChecked();
    m_boxes.shiftRow->setVisible(shift);
    m_boxes.periodRow->setVisible(!shift);
    m_found.reset();
    m_analyse->setEnabled(false);
}

void TFRelatLucro::search()
{
    // check runs before anything changes: if it throws, the grid, the status and the remembered
    // search stay as they were.
    const SalesFilter filter =
        m_boxes.filter(m_byShift->isChecked() ? SalesFilter::Kind::Shift : SalesFilter::Kind::Period);
    filter.check();
    m_analyse->setEnabled(false);
    const data::SearchStatement rows = filter.rowsStatement();
    m_sales->setQuery(rows.select, rows.params);
    // The count is its own query with the same parameters, not a count of the dataset's rows.
    const int count = m_context.server.connection().queryValue(rows.count, rows.params).toInt();
    m_status->setText(QStringLiteral("%1 registro(s) localizado(s).").arg(count));
    // The filter is remembered even with no rows; a shift that finds nothing only shows the zero
    // count, while an empty period also raises the warning, after the state is already updated.
    m_found = filter;
    m_analyse->setEnabled(count > 0);
    if (count == 0 && filter.kind == SalesFilter::Kind::Period)
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Nenhuma venda localizada de acordo \r\ncom os parâmetros "
                                                      "selecionados!"));
}

ProfitReportOptions TFRelatLucro::chosenOptions() const
{
    ProfitReportOptions o;
    o.detailed = m_detailed->isChecked();
    // Same order as OptionCaptions: checkbox i sets the i-th flag, so the fifth box, "Valor
    // Venda", sets saleValue and the sixth, "Valor Custo", sets unitCost.
    bool* flags[OptionCount] = {&o.itemNumber, &o.barcode,  &o.adjustmentCode, &o.saleNumber, &o.saleValue,
                                &o.unitCost,   &o.quantity, &o.surcharges,     &o.discounts};
    for (int i = 0; i < OptionCount; ++i)
        *flags[i] = m_options[static_cast<size_t>(i)]->isChecked();
    return o;
}

void TFRelatLucro::startAnalysis()
{
    // Does nothing without a remembered search or while a job is still running, so a second start
    // cannot overlap the first.
    if (!m_found || m_analysis->isRunning())
        return;
    // Everything the job needs is copied here, on the screen's thread, so the job never touches
    // the widgets or m_found; the shop header is read over the screen's own server connection
    // before the job starts.
    const SalesFilter filter = *m_found;
    const ShopTextHeader shop = readShopTextHeader(m_context.server.connection());
    const ProfitReportOptions options = chosenOptions();
    // Shared between the job, which fills it, and the screen, which reads it in analysisEnded;
    // each start replaces m_result with a fresh object.
    auto result = std::make_shared<ProfitReport>();
    m_result = result;
    m_pane->clear();
    m_status->setText(QStringLiteral("Analisando..."));
    setAnalysing(true);
    // The job gets the connection the analysis opens from serverParams, not the screen's
    // connection.
    m_analysis->start([filter, shop, options, result](data::Connection& connection, const AnalysisControl& control) {
        *result = analyseProfit(connection, filter, shop, options, control);
    });
}

void TFRelatLucro::setAnalysing(bool analysing)
{
    m_find->setEnabled(!analysing);
    m_byShift->setEnabled(!analysing);
    m_byPeriod->setEnabled(!analysing);
    // The dataset test matches search's count > 0 rule, so after a job ends Analisar comes back
    // only for a search that found rows.
    m_analyse->setEnabled(!analysing && m_found && m_sales->isOpen() && !m_sales->isEmpty());
    m_cancel->setEnabled(analysing);
}

void TFRelatLucro::analysisEnded()
{
    setAnalysing(false);
    // Back to the idle range, since the progress handler may have left the bar busy at range 0 to
    // 0.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    // A cancelled run shows neither a result nor an error, and the pane stays empty as
    // startAnalysis left it.
    if (m_analysis->wasCancelled()) {
        m_status->setText(QStringLiteral("Análise cancelada."));
        return;
    }
    m_status->clear();
    run([this] {
        // Passes on a failure raised inside the job; thrown here, within run, it stops before the
        // pane is filled.
        m_analysis->rethrowFailure();
        m_pane->setPlainText(m_result->text);
        // Scrolls to the end of the report.
        m_pane->verticalScrollBar()->setValue(m_pane->verticalScrollBar()->maximum());
        m_status->setText(QStringLiteral("Concluído."));
    });
}

void TFRelatLucro::print()
{
    // The pane is what gets printed, so an empty pane is refused before any printer is touched.
    if (m_pane->toPlainText().isEmpty())
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Nenhum relatório a ser impresso!"));
    // Built every time, but used only when the context supplies no picker, as with the screens
    // addReportScreens registers, whose picker is null.
    SystemPrinterPicker system(this);
    const QString pdf = fallbackPdfPath(m_context.root, QStringLiteral("RelatorioLucro.pdf"));
    TextDocumentPrinter printer(m_context.printers ? *m_context.printers : system, pdf);
    // Each pane line becomes one printed line; at 72 lines per page a 100-line report takes two
    // pages.
    const QStringList lines = m_pane->toPlainText().split(QLatin1Char('\n'));
    reportDelivery(messages(), printer.print(lines, QStringLiteral("RELATÓRIO DE LUCRO EM VENDAS")), pdf,
                   QStringLiteral("Relatório"));
}

void TFRelatLucro::showHelp()
{
    // Explains the adjustment-code option the ? button sits beside.
    messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Se o produto tiver histórico de ajuste de preços,\r\ninformará o código do ajuste "
                                   "utilizado.\r\nEste código serve para identificar o PREÇO DE VENDA VIGENTE,\r\nna "
                                   "data e hora da venda, da tabela utilizada."));
}

} // namespace reports
