/*
 * Base for the consignment screens, holding the ITENSCONSIG dataset for the life of the screen. It
 * builds the items grid on that dataset through a DatasetModel with a bold total label below it,
 * and a row of buttons that each hand their action to run(). showItems() reloads the same dataset,
 * so the grid follows it through the model.
 */
#include "purchasing/ui/consignment_screen.h"

#include "data/data_module.h"
#include "data/dataset_model.h"
#include "forms/grid_columns.h"
#include "purchasing/consignment_head.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace purchasing {

ConsignmentScreen::ConsignmentScreen(platform::MessageService& messages, data::DataModule& server, QWidget* parent)
    : ScreenShell(messages, parent), m_server(server), m_items(server.dataset(QStringLiteral("ITENSCONSIG")))
{
}

ConsignmentScreen::~ConsignmentScreen() = default;

void ConsignmentScreen::addItemsGrid(QBoxLayout* layout, const QList<std::pair<const char*, const char*>>& columns,
                                     const QString& totalCaption, const char* totalName)
{
    QList<data::GridColumn> grid;
    for (const auto& [column, caption] : columns)
        grid.append({QString::fromLatin1(column), QString::fromUtf8(caption)});
    // The grid's object name lets the screen's parts find it by name; the stretch factor gives it
    // the spare height.
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("gridItens"));
    m_model = new data::DatasetModel(*m_items, grid, this);
    m_grid->setModel(m_model);
    forms::setUpRowGrid(m_grid);
    forms::fitGridColumns(m_grid, grid, m_server.connection().metadata(QStringLiteral("ITENSCONSIG")));
    layout->addWidget(m_grid, 1);

    auto* totals = new QHBoxLayout;
    m_total = new QLabel(QStringLiteral("0,00"));
    m_total->setObjectName(QLatin1String(totalName));
    QFont bold = m_total->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_total->setFont(bold);
    // The label is wide enough for "999.999,99" in the enlarged bold font, so a total of that size
    // fits without moving the caption.
    m_total->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("999.999,99")));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* caption = new QLabel(totalCaption);
    caption->setFont(bold);
    totals->addStretch();
    totals->addWidget(caption);
    totals->addWidget(m_total);
    layout->addLayout(totals);
}

void ConsignmentScreen::addButtonRow(QBoxLayout* layout, const QList<ButtonEntry>& entries)
{
    auto* row = new QHBoxLayout;
    for (const ButtonEntry& e : entries) {
        QPushButton* b = makeButton(QString::fromUtf8(e.caption), e.name);
        // Each button is as wide as its caption plus 24 pixels of padding.
        b->setMinimumWidth(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 24);
        // The action is captured by value, so each button runs its own entry's action.
        connect(b, &QPushButton::clicked, this, [this, action = e.action] { run(action); });
        row->addWidget(b);
        m_buttons.insert(QLatin1String(e.name), b);
    }
    row->addStretch();
    layout->addLayout(row);
}

void ConsignmentScreen::showItems(std::optional<qint64> consignment)
{
    // With no consignment, -1 is bound in its place and the dataset is still opened.
    m_items->setQuery(consignmentItemsSelect(), {consignment.value_or(-1)});
    m_items->open();
}

} // namespace purchasing
