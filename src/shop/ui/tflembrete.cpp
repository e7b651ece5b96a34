/*
 * Shows three reminder lists in one non-modal, always-on-top dialog: due payables, due receivables
 * and low-stock products. Each list is a data-module dataset shown through a read-only grid. Every
 * programmatic show syncs the checkbox from the setting and reloads the queries and the titled
 * totals built by the reminders functions. The products grid's context menu prints the listed rows
 * or switches monitoring for the current product. m_unmonitored records which products this dialog
 * switched off, so the menu offers the right action.
 */
#include "shop/ui/tflembrete.h"

#include "core/ptbr.h"
#include "data/data_module.h"
#include "data/dataset_model.h"
#include "data/values.h"
#include "forms/screen_action.h"
#include "platform/settings_store.h"
#include "reports/company_reader.h"
#include "reports/dataset_rows.h"
#include "reports/layouts/low_stock_report.h"
#include "reports/report_layouter.h"
#include "reports/ui/report_view.h"
#include "shop/reminders.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace shop {

namespace {

const QString LowStockTitle = QStringLiteral("RELATÓRIO DE PRODUTOS COM ESTOQUE ABAIXO DO MÍNIMO");

// Each pair maps a dataset field to its grid header, in display order.
QList<data::GridColumn> payableColumns()
{
    return {
        {QStringLiteral("CODCAP"), QStringLiteral("Código")},
        {QStringLiteral("DTVENC"), QStringLiteral("Vencimento")},
        {QStringLiteral("CONTACAIXA"), QStringLiteral("Conta Caixa")},
        {QStringLiteral("DESCRCAP"), QStringLiteral("Descrição da Conta")},
        {QStringLiteral("NRPARCATU"), QStringLiteral("Parcela Atual")},
        {QStringLiteral("TOTPARC"), QStringLiteral("Qtd. Parcelas")},
        {QStringLiteral("VLCOBRADO"), QStringLiteral("Valor Cobrado")},
        {QStringLiteral("VLPG"), QStringLiteral("Valor Pago")},
        {QStringLiteral("SLDDEV"), QStringLiteral("Saldo Devedor")},
        {QStringLiteral("TPDOC"), QStringLiteral("Tipo Doc.")},
        {QStringLiteral("NRDOC"), QStringLiteral("Nº Doc.")},
        {QStringLiteral("CODFORN"), QStringLiteral("Cód. Fornecedor")},
        {QStringLiteral("NMFANTFORN"), QStringLiteral("Fornecedor")},
        {QStringLiteral("OBS"), QStringLiteral("Obs")},
        {QStringLiteral("CODLANCCAIXA"), QStringLiteral("Lançamentos no Caixa")},
        {QStringLiteral("DTCAD"), QStringLiteral("Data do Cadastro")},
        {QStringLiteral("HRCAD"), QStringLiteral("Hora do Cadastro")},
        {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
    };
}

QList<data::GridColumn> receivableColumns()
{
    return {
        {QStringLiteral("CODCAR"), QStringLiteral("Código")},
        {QStringLiteral("DTVENC"), QStringLiteral("Vencimento")},
        {QStringLiteral("CONTACAIXA"), QStringLiteral("Conta Caixa")},
        {QStringLiteral("DESCRCAR"), QStringLiteral("Descrição da Conta")},
        {QStringLiteral("NRPARC"), QStringLiteral("Parcela")},
        {QStringLiteral("QTDPARC"), QStringLiteral("Qtd. Parcelas")},
        {QStringLiteral("VLCOBRADO"), QStringLiteral("Valor Cobrado")},
        {QStringLiteral("VLPG"), QStringLiteral("Valor Pago")},
        {QStringLiteral("SLDDEV"), QStringLiteral("Saldo Devedor")},
        {QStringLiteral("TPDOC"), QStringLiteral("Tipo Doc.")},
        {QStringLiteral("NRDOC"), QStringLiteral("Nº Doc.")},
        {QStringLiteral("CODCLI"), QStringLiteral("Cód. Cliente")},
        {QStringLiteral("NMCLI"), QStringLiteral("Cliente")},
        {QStringLiteral("OBS"), QStringLiteral("Obs")},
        {QStringLiteral("CODLANCCAIXA"), QStringLiteral("Lançamentos no Caixa")},
        {QStringLiteral("DTCAD"), QStringLiteral("Data do Cadastro")},
        {QStringLiteral("HRCAD"), QStringLiteral("Hora do Cadastro")},
        {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
    };
}

QList<data::GridColumn> productColumns()
{
    return {
        {QStringLiteral("CODBARRAS"), QStringLiteral("Cód. Barras")},
        {QStringLiteral("NMPROD"), QStringLiteral("Produto")},
        {QStringLiteral("NMFABR"), QStringLiteral("Fabricante/Marca")},
        {QStringLiteral("UNIDMED"), QStringLiteral("UN")},
        {QStringLiteral("QTDESTATU"), QStringLiteral("Estoque Atual")},
        {QStringLiteral("QTDESTMIN"), QStringLiteral("Estoque Mínimo")},
    };
}

// Two decimals, no thousands separators.
QString plainMoney(core::Money value) { return core::ptbr::money(value, core::ptbr::Grouping::None); }

} // namespace

TFLembrete::TFLembrete(const forms::ScreenServices& services, data::DataModule& server,
                       platform::SettingsStore& settings, reports::ReportViewer viewReport, QDate today,
                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_services(services), m_server(server), m_settings(settings), m_viewReport(std::move(viewReport)), m_today(today),
      m_payables(server.dataset(QStringLiteral("CAP"))), m_receivables(server.dataset(QStringLiteral("CAR"))),
      m_products(server.dataset(QStringLiteral("PRODUTO")))
{
    setObjectName(QStringLiteral("FLembrete"));
    setWindowTitle(QStringLiteral("Lembrete"));
    setModal(false);
    resize(960, 640);

    auto* layout = new QVBoxLayout(this);
    // The date is written in long Portuguese form at construction and does not change while the
    // dialog lives.
    m_header = new QLabel(QStringLiteral("Lembrete Hoje: ") + core::ptbr::longDate(today) + QLatin1Char('.'));
    m_header->setObjectName(QStringLiteral("lblHoje"));
    QFont headerFont = m_header->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    headerFont.setBold(true);
    m_header->setFont(headerFont);
    layout->addWidget(m_header);

    // Payables are red and receivables green, applied to both the title and the grid text; an
    // empty colour leaves the products band in the default palette.
    m_payablesGrid =
        addBand(layout, m_payablesTitle, *m_payables, payableColumns(), QStringLiteral("#b3261e"), "dbgCAP");
    m_receivablesGrid =
        addBand(layout, m_receivablesTitle, *m_receivables, receivableColumns(), QStringLiteral("#1e7b34"), "dbgCAR");
    m_productsGrid = addBand(layout, m_productsTitle, *m_products, productColumns(), QString(), "dbgProduto");
    // Only this title is fixed; load fills the other two with their totals.
    m_productsTitle->setText(QStringLiteral("PRODUTOS COM ESTOQUE BAIXO"));

    m_productsMenu = new QMenu(this);
    QAction* print = m_productsMenu->addAction(QStringLiteral("Imprimir Relatório"));
    print->setObjectName(QStringLiteral("mnuImprimir"));
    m_productsMenu->addSeparator();
    // updateMenu enables at most one of the two monitoring actions, choosing by m_unmonitored.
    m_stopMonitoring = m_productsMenu->addAction(QStringLiteral("Não Monitorar Estoque Para Este Item"));
    m_stopMonitoring->setObjectName(QStringLiteral("mnuNaoMonitorar"));
    m_startMonitoring = m_productsMenu->addAction(QStringLiteral("Monitorar Estoque Para Este Item"));
    m_startMonitoring->setObjectName(QStringLiteral("mnuMonitorar"));
    connect(print, &QAction::triggered, this,
            [this] { forms::runScreenAction(m_services.messages, [this] { printLowStock(); }); });
    connect(m_stopMonitoring, &QAction::triggered, this,
            [this] { forms::runScreenAction(m_services.messages, [this] { setCurrentMonitored(false); }); });
    connect(m_startMonitoring, &QAction::triggered, this,
            [this] { forms::runScreenAction(m_services.messages, [this] { setCurrentMonitored(true); }); });
    m_productsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click over a row selects that row before the menu opens, so the menu's actions apply
    // to it. A click on empty space keeps the previous selection.
    connect(m_productsGrid, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_productsGrid->indexAt(at);
        if (index.isValid())
            m_productsGrid->selectRow(index.row());
        // Refreshed here as well, so the actions match the row just selected.
        updateMenu();
        m_productsMenu->exec(m_productsGrid->viewport()->mapToGlobal(at));
    });
    // Keeps the actions in step whenever the products dataset's current row moves.
    connect(m_products.get(), &data::Dataset::currentRowChanged, this, &TFLembrete::updateMenu);

    auto* bottom = new QHBoxLayout;
    m_dontShow = new QCheckBox(QStringLiteral("Não mostrar esta tela na inicialização"));
    m_dontShow->setObjectName(QStringLiteral("cbNaoMostrar"));
    bottom->addWidget(m_dontShow);
    bottom->addStretch();
    auto* close = new QPushButton(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("btFechar"));
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // Closing rejects the dialog rather than accepting it.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires only on user toggles, not on the setChecked in showEvent, so showing the
    // dialog never rewrites the setting. A checked box stores 0, which showAtStart treats as do
    // not open.
    connect(m_dontShow, &QCheckBox::clicked, this,
            [this](bool checked) { m_settings.setValue(platform::settings::ShowReminders, checked ? 0 : 1); });
}

TFLembrete::~TFLembrete()
{
    // The grids go while the datasets they show are still there.
    for (QTableView* grid : {m_payablesGrid, m_receivablesGrid, m_productsGrid})
        delete grid;
}

// title is an out parameter: the label is created here and stored into the caller's member.
QTableView* TFLembrete::addBand(QVBoxLayout* layout, QLabel*& title, data::Dataset& rows,
                                QList<data::GridColumn> columns, const QString& colour, const char* name)
{
    title = new QLabel;
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    if (!colour.isEmpty())
        title->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    layout->addWidget(title);
    auto* grid = new QTableView;
    grid->setObjectName(QString::fromLatin1(name));
    // The model is parented to the grid, so deleting the grid in the destructor also deletes the
    // model.
    auto* model = new data::DatasetModel(rows, std::move(columns), grid);
    grid->setModel(model);
    model->linkSelection(grid->selectionModel());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    if (!colour.isEmpty()) {
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Text, QColor(colour));
        grid->setPalette(palette);
    }
    // Stretch 1 on each grid shares the spare height equally among the three bands.
    layout->addWidget(grid, 1);
    return grid;
}

void TFLembrete::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Unlike the company screen there is no loaded flag: each programmatic show re-runs the
    // queries, so reopening the dialog shows fresh data.
    if (event->spontaneous())
        return;
    // The box is ticked when the setting is 0, the value its click handler writes for not showing.
    m_dontShow->setChecked(m_settings.value(platform::settings::ShowReminders).toInt() == 0);
    forms::runScreenAction(m_services.messages, [this] { load(); });
}

void TFLembrete::load()
{
    data::Connection& db = m_server.connection();
    const reminders::Query payables = reminders::duePayables(m_today);
    m_payables->setQuery(payables.sql, payables.params);
    // The total is a separate sum query over the same filter as the list, so the grid and its
    // title are read at different moments.
    m_payablesTitle->setText(QStringLiteral("CONTAS A PAGAR: ") + plainMoney(reminders::duePayablesTotal(db, m_today)));
    const reminders::Query receivables = reminders::dueReceivables(m_today);
    m_receivables->setQuery(receivables.sql, receivables.params);
    m_receivablesTitle->setText(QStringLiteral("CONTAS A RECEBER: ") +
                                plainMoney(reminders::dueReceivablesTotal(db, m_today)));
    const reminders::Query products = reminders::lowStockProducts();
    m_products->setQuery(products.sql, products.params);
    // Columns are sized after all three queries are set, so the widths fit the fetched rows.
    for (QTableView* grid : {m_payablesGrid, m_receivablesGrid, m_productsGrid})
        grid->resizeColumnsToContents();
    updateMenu();
}

void TFLembrete::updateMenu()
{
    // A product row counts only when the dataset is open, has a current row and has fetched at
    // least one row; otherwise both actions are disabled.
    const bool onRow = m_products->isOpen() && m_products->currentRow() >= 0 && m_products->fetchedCount() > 0;
    const qint64 code = onRow ? m_products->value(QStringLiteral("CODPROD")).toLongLong() : 0;
    // Products not in m_unmonitored are taken as monitored, since the list holds only products
    // whose flag was on when it was queried.
    m_stopMonitoring->setEnabled(onRow && !m_unmonitored.contains(code));
    m_startMonitoring->setEnabled(onRow && m_unmonitored.contains(code));
}

void TFLembrete::printLowStock()
{
    reports::ReportInputs inputs;
    inputs.company = reports::readCompanyHeader(m_server.connection());
    inputs.title = LowStockTitle;
    // The report reads the products dataset as the grid holds it, so items switched off here still
    // print until the next load.
    const reports::DatasetRows rows(*m_products);
    const reports::LaidOutDocument document = reports::layOutReport(reports::layouts::lowStockReport(), rows, inputs);
    reports::showReport(document, m_viewReport, this);
}

void TFLembrete::setCurrentMonitored(bool monitored)
{
    // Without a current product the action does nothing rather than writing for code 0.
    if (m_products->currentRow() < 0 || m_products->fetchedCount() == 0)
        return;
    const qint64 code = m_products->value(QStringLiteral("CODPROD")).toLongLong();
    // The flag is written at once on the connection, with no separate save step.
    reminders::setStockMonitored(m_server.connection(), code, monitored);
    // The row stays listed, so a change made by mistake can be undone here.
    if (monitored)
        m_unmonitored.remove(code);
    else
        m_unmonitored.insert(code);
    // Enables the opposite action for the same row.
    updateMenu();
}

} // namespace shop
