/*
 * Builds the sale-detail screen over an owned sales dataset: header labels, an item grid through a
 * DatasetModel, a total line and an item count in a status bar. Nothing is queried at
 * construction. A show that does not come from the window system runs load, which points the
 * dataset at the sale's items and fills the labels from readSaleSummary. print refuses when there
 * are no items, and otherwise prints the sale detail layout with the customer as a parameter.
 */
#include "finance/ui/tfverdetalhescar.h"

#include "core/ptbr.h"
#include "data/column_table.h"
#include "data/dataset_model.h"
#include "data/values.h"
#include "finance/sale_detail.h"
#include "forms/grid_columns.h"
#include "forms/row_look_delegate.h"
#include "reports/layouts/sales_report.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace finance {

namespace {

// This is called twice in the constructor, once for the model and once for fitting widths, and
// each call builds the same list.
QList<data::GridColumn> itemColumns()
{
    const char* columns[][2] = {
        {"CODBARRAS", "Cód. Barras"},
        {"NMPROD", "Produto"},
        {"NMFABR", "Fabricante / Marca"},
        {"QTD", "Qtde."},
        {"UNIDMED", "UN"},
        {"VLPROD", "Valor Unit."},
        {"VLSUBTOTAL", "Sub Total"},
        {"PCT_ACRES", "Acrésc. (%)"},
        {"VL_TOT_ACRES", "Acréscimo"},
        {"PCTDESC", "Desc. (%)"},
        {"VL_TOT_DESC", "Desconto"},
        {"VLTOTALCOBRADO", "Total"},
        {"DTCAD", "Data"},
        {"HRCAD", "Hora"},
    };
    QList<data::GridColumn> list;
    data::appendColumns(list, columns);
    return list;
}

QLabel* valueLabel(const char* objectName)
{
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(objectName));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

} // namespace

TFVerDetalhesCAR::TFVerDetalhesCAR(platform::MessageService& messages, std::unique_ptr<data::Dataset> sales,
                                   QString sale, QString customer, forms::SearchOutputs outputs, QWidget* parent)
    : ScreenShell(messages, parent), m_sales(std::move(sales)), m_sale(std::move(sale)),
      m_customer(std::move(customer)), m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FVerDetalhesCAR"));
    setTitle(QStringLiteral("DETALHES DA VENDA"));

    m_number = valueLabel("lblNrVenda");
    m_payment = valueLabel("lblFormaPgto");
    m_seller = valueLabel("lblVendedor");
    m_total = valueLabel("lblTotalVenda");
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Nº da Venda:")), 0, 0, Qt::AlignRight);
    head->addWidget(m_number, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Forma de Pagamento:")), 0, 2, Qt::AlignRight);
    head->addWidget(m_payment, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Vendedor:")), 0, 4, Qt::AlignRight);
    head->addWidget(m_seller, 0, 5);
    head->setHorizontalSpacing(10);
    // Columns 1 and 3 hold the sale number and the payment form; column 6 stretches, so the head
    // stays packed to the left.
    for (int column : {1, 3})
        head->setColumnMinimumWidth(column, 120);
    head->setColumnStretch(6, 1);
    body()->addLayout(head);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgItens"));
    m_model = new data::DatasetModel(*m_sales, itemColumns(), this);
    m_grid->setModel(m_model);
    m_model->linkSelection(m_grid->selectionModel());
    connect(m_model, &data::DatasetModel::fetchFailed, this, [this](const QString& text) {
        this->messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"), text);
    });
    forms::setUpRowGrid(m_grid);
    // Widths first come from the table metadata, and the three lines below then override the
    // barcode, product and maker columns; for example, with an M 9 pixels wide the product column
    // gets 162 pixels.
    forms::fitGridColumns(m_grid, itemColumns(), m_sales->connection().metadata(m_sales->table()));
    // The names get a readable width, not their columns' whole length.
    const int m = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    m_grid->setColumnWidth(0, m * 10);
    m_grid->setColumnWidth(1, m * 18);
    m_grid->setColumnWidth(2, m * 13);
    // The minimum width is the whole header plus both frames, so the grid is at least as wide as
    // all its columns; the minimum height allows twelve rows.
    m_grid->setMinimumSize(m_grid->horizontalHeader()->length() + 2 * m_grid->frameWidth(),
                           m_grid->verticalHeader()->defaultSectionSize() * 12);
    m_grid->setItemDelegate(forms::cancelledRowsLook(*m_sales, m_grid));
    body()->addWidget(m_grid, 1);

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(m_total);
    body()->addLayout(totalRow);

    addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { print(); });
    buttonRow()->addStretch();

    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("stbStatus"));
    m_status->setSizeGripEnabled(false);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("lblTotalItens"));
    m_status->addWidget(m_count, 1);
    layout()->addWidget(m_status);
}

TFVerDetalhesCAR::~TFVerDetalhesCAR()
{
    // The view goes while the dataset it shows is still there.
    m_sales->disconnect(this);
    delete m_grid;
    // These are deleted by hand because the model is a child of this and would otherwise be
    // deleted by the base destructor, after the member m_sales it reads has already been
    // destroyed.
    delete m_model;
}

void TFVerDetalhesCAR::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    // Shows sent by the window system, such as restoring a minimised window, do not reload; each
    // show the program asks for reloads the items.
    if (!event->spontaneous())
        run([this] { load(); });
}

void TFVerDetalhesCAR::load()
{
    const data::SearchStatement items = saleItemsStatement(m_sale);
    // The dataset now lists the sale's items, while the summary is read separately through the
    // same connection.
    m_sales->setQuery(items.select, items.params);
    const SaleSummary summary = readSaleSummary(m_sales->connection(), m_sale);
    m_itemCount = summary.items;
    // The document is shown trimmed only when saleNumberOf accepts it; otherwise the number label
    // stays blank.
    m_number->setText(saleNumberOf(m_sale) ? m_sale.trimmed() : QString());
    m_payment->setText(summary.payment);
    m_seller->setText(summary.seller);
    // The total is shown to two decimals with no thousands grouping.
    m_total->setText(QStringLiteral("Total da Venda: ") +
                     core::ptbr::money(summary.total.roundedTo2(), core::ptbr::Grouping::None));
    m_count->setText(QStringLiteral("Total de itens: ") + QString::number(summary.items));
}

void TFVerDetalhesCAR::print()
{
    // Either check blocks printing: a zero item count from the summary read by load, or an empty
    // dataset, which is also the state before the first load.
    if (m_itemCount == 0 || m_sales->isEmpty()) {
        messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Nenhum registro selecionado!"));
        return;
    }
    // The customer name is passed under the layout's SaleDetailCustomer parameter.
    reports::showReportOver(reports::layouts::saleDetailReport(), *m_sales, m_outputs.showReport, this,
                            {{QString::fromLatin1(reports::layouts::SaleDetailCustomer), m_customer}});
}

} // namespace finance
