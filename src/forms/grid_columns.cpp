/*
 * Sizes a grid's columns from their types and captions. gridColumnWidths estimates each width, and
 * when the sum passes maxWidth it narrows the text columns and picks the widest one to stretch.
 * fitGridColumns applies the result to a QTableView's header. setUpRowGrid gives the read-only
 * whole-row look.
 */
#include "forms/grid_columns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace forms {

namespace {

int columnWidth(const QFontMetrics& metrics, const QString& caption, const data::ColumnType& type)
{
    // Types other than text, timestamp and integer take ten characters.
    int characters = 10;
    switch (type.kind) {
    case data::ColumnType::Kind::Text:
        // A text column takes its declared length, clamped to between 4 and 40 characters.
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
    // A character is taken as three quarters of an "M". With a 12-pixel M, a 40-character text
    // needs 360 pixels. A wider caption wins, and 16 pixels of padding are added to either.
    const int values = metrics.horizontalAdvance(QLatin1Char('M')) * characters * 3 / 4;
    return qMax(values, metrics.horizontalAdvance(caption)) + 16;
}

} // namespace

GridColumnWidths gridColumnWidths(const QFontMetrics& metrics, const QList<data::GridColumn>& columns,
                                  const data::TableMetadata& table, int maxWidth)
{
    GridColumnWidths fit;
    for (const data::GridColumn& c : columns) {
        fit.widths << columnWidth(metrics, c.caption, table.typeOf(c.column));
        fit.total += fit.widths.last();
    }
    // When the columns fit, or there are none, stretched stays -1.
    if (fit.total <= maxWidth || columns.isEmpty())
        return fit;
    const int m = metrics.horizontalAdvance(QLatin1Char('M'));
    int widest = 0;
    // Ties go to the earliest column, since only a strictly wider one replaces it.
    for (int c = 1; c < columns.size(); ++c)
        if (fit.widths[c] > fit.widths[widest])
            widest = c;
    // The other texts show their first words; the whole value is a click away.
    int needed = 0;
    for (int c = 0; c < columns.size(); ++c) {
        if (c == widest)
            continue;
        if (table.typeOf(columns[c].column).kind == data::ColumnType::Kind::Text)
            fit.widths[c] = qMin(fit.widths[c], qMax(metrics.horizontalAdvance(columns[c].caption) + 16, m * 9));
        needed += fit.widths[c];
    }
    // The stretched column's readable width is twelve M's, or its own width if that is less.
    fit.widths[widest] = qMin(fit.widths[widest], m * 12);
    fit.stretched = widest;
    // Capped at maxWidth; when the columns still need more, the grid scrolls sideways.
    fit.total = qMin(needed + fit.widths[widest], maxWidth);
    return fit;
}

int fitGridColumns(QTableView* grid, const QList<data::GridColumn>& columns, const data::TableMetadata& table,
                   int maxWidth)
{
    const GridColumnWidths fit = gridColumnWidths(grid->fontMetrics(), columns, table, maxWidth);
    for (int c = 0; c < fit.widths.size(); ++c)
        grid->setColumnWidth(c, fit.widths[c]);
    if (fit.stretched >= 0) {
        const int readable = fit.widths[fit.stretched];
        QHeaderView* header = grid->horizontalHeader();
        // Lowered when needed, so the header allows the stretched column down to its readable
        // width.
        header->setMinimumSectionSize(qMin(header->minimumSectionSize(), readable));
        header->setSectionResizeMode(fit.stretched, QHeaderView::Stretch);
        // Only the chosen column takes the spare space, not the last one as well.
        header->setStretchLastSection(false);
        header->resizeSection(fit.stretched, readable);
    }
    return fit.total;
}

void setUpRowGrid(QTableView* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    // Each row is the font height plus 8 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(true);
}

} // namespace forms
