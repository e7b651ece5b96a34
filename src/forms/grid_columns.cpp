#include "forms/grid_columns.h"

#include <QHeaderView>
#include <QTableView>

namespace forms {

namespace {

int columnWidth(const QFontMetrics& metrics, const QString& caption, const data::ColumnType& type)
{
    int characters = 10;
    switch (type.kind) {
    case data::ColumnType::Kind::Text:
        characters = qBound(4, type.length, 40);
        break;
    case data::ColumnType::Kind::Timestamp:
        characters = 19;
        break;
    case data::ColumnType::Kind::Integer:
        characters = 7;
        break;
    default:
        break;
    }
    const int values = metrics.horizontalAdvance(QLatin1Char('M')) * characters * 3 / 4;
    return qMax(values, metrics.horizontalAdvance(caption)) + 16;
}

} // namespace

int fitGridColumns(QTableView* grid, const QList<data::GridColumn>& columns, const data::TableMetadata& table)
{
    int total = 0;
    for (int c = 0; c < columns.size(); ++c) {
        const int width = columnWidth(grid->fontMetrics(), columns[c].caption, table.typeOf(columns[c].column));
        grid->setColumnWidth(c, width);
        total += width;
    }
    return total;
}

int fitGridColumnsWithin(QTableView* grid, const QList<data::GridColumn>& columns, const data::TableMetadata& table,
                         int maxWidth)
{
    const int total = fitGridColumns(grid, columns, table);
    if (total <= maxWidth || columns.isEmpty())
        return total;
    const QFontMetrics metrics = grid->fontMetrics();
    const int m = metrics.horizontalAdvance(QLatin1Char('M'));
    int widest = 0;
    for (int c = 1; c < columns.size(); ++c)
        if (grid->columnWidth(c) > grid->columnWidth(widest))
            widest = c;
    // The other texts show their first words; the whole value is a click away.
    int needed = 0;
    for (int c = 0; c < columns.size(); ++c) {
        if (c != widest && table.typeOf(columns[c].column).kind == data::ColumnType::Kind::Text)
            grid->setColumnWidth(
                c, qMin(grid->columnWidth(c), qMax(metrics.horizontalAdvance(columns[c].caption) + 16, m * 9)));
        if (c != widest)
            needed += grid->columnWidth(c);
    }
    const int readable = qMin(grid->columnWidth(widest), m * 12);
    QHeaderView* header = grid->horizontalHeader();
    header->setMinimumSectionSize(qMin(header->minimumSectionSize(), readable));
    header->setSectionResizeMode(widest, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    header->resizeSection(widest, readable);
    return qMin(needed + readable, maxWidth);
}

void setUpRowGrid(QTableView* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(true);
}

} // namespace forms
