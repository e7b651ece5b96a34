/*
 * Browses the local database. The list holds a data source name for each local-role table
 * definition, and each item stores its real table name under Qt::UserRole. Choosing an item opens
 * that table's dataset through the data module and shows it read-only in the grid through a
 * DatasetModel; the navigator buttons move the dataset's cursor. The screen owns the dataset
 * through a unique_ptr and the model through a raw pointer, and the model must always leave the
 * grid before it is deleted.
 */
#include "maintenance/ui/tfbaselocal.h"

#include "data/data_module.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/table_catalog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace maintenance {

TFBaseLocal::TFBaseLocal(platform::MessageService& messages, data::DataModule& local, QWidget* parent)
    : ScreenShell(messages, parent), m_local(local)
{
    setTitle(QStringLiteral("BASE LOCAL"));
    auto* row = new QHBoxLayout;
    m_sources = new QListWidget;
    m_sources->setObjectName(QStringLiteral("lbDataSources"));
    for (const data::TableDefinition& definition : data::tableDefinitions(data::Role::Local)) {
        auto* item = new QListWidgetItem(dataSourceName(definition.table), m_sources);
        // The table name is kept apart from the display name, so showTable gets the table itself.
        item->setData(Qt::UserRole, definition.table);
    }
    // Wide enough for the longest name plus both frame edges and 24 pixels of margin.
    m_sources->setFixedWidth(m_sources->sizeHintForColumn(0) + 2 * m_sources->frameWidth() + 24);
    row->addWidget(m_sources);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("grdTabela"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->setMinimumSize(760, 460);
    row->addWidget(m_grid, 1);
    body()->addLayout(row, 1);
    connect(m_sources, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // Qt passes a null item when no row is current, and that case is skipped. showTable runs
        // inside run.
        if (item)
            run([&] { showTable(item->data(Qt::UserRole).toString()); });
    });

    // Each button passes a lambda with no captures, which converts to the plain function pointer
    // that move takes.
    addButton(QStringLiteral("|<"), "btPrimeiro", [this] { move([](data::Dataset& d) { return d.first(); }); });
    addButton(QStringLiteral("<"), "btAnterior", [this] { move([](data::Dataset& d) { return d.prior(); }); });
    addButton(QStringLiteral(">"), "btProximo", [this] { move([](data::Dataset& d) { return d.next(); }); });
    addButton(QStringLiteral(">|"), "btUltimo", [this] { move([](data::Dataset& d) { return d.last(); }); });
    buttonRow()->addStretch();
    addButton(QStringLiteral("Fechar"), "btFechar", [this] { accept(); });
    // The signal is connected above, so selecting row 0 here shows the first table as the screen
    // opens.
    m_sources->setCurrentRow(0);
    fitToScreen();
}

TFBaseLocal::~TFBaseLocal()
{
    // The grid's model reads the dataset: it goes first.
    m_grid->setModel(nullptr);
    delete m_model;
}

QString TFBaseLocal::dataSourceName(const QString& table)
{
    // With no underscore the whole name is the head. For example, "CLIENTE" has no cut and becomes
    // "dsCliente", while "ITEM_A" cuts at 4 and becomes "dsItem" + "_A".
    const qsizetype cut = table.indexOf(QLatin1Char('_'));
    const QString head = cut < 0 ? table : table.left(cut);
    return QStringLiteral("ds") + head.left(1).toUpper() + head.mid(1).toLower() +
           (cut < 0 ? QString() : table.mid(cut));
}

void TFBaseLocal::showTable(const QString& table)
{
    // The grid is detached and the model deleted before m_dataset is reassigned. That reassignment
    // destroys the old dataset, which the old model still reads.
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_dataset = m_local.dataset(table);
    m_dataset->open();
    QList<data::GridColumn> columns;
    // Each column is shown under its own name as the header.
    for (const QString& column : m_dataset->columns())
        columns.append({column, column});
    m_model = new data::DatasetModel(*m_dataset, columns);
    m_grid->setModel(m_model);
    // linkSelection ties the grid's selection model to the dataset model.
    m_model->linkSelection(m_grid->selectionModel());
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void TFBaseLocal::move(bool (*step)(data::Dataset&))
{
    // Before any table is shown there is no dataset, so the buttons do nothing. The step's bool
    // result is ignored.
    if (m_dataset)
        step(*m_dataset);
}

} // namespace maintenance
