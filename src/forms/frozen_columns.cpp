/*
 * Lays a second table view over a grid's left edge to keep its first columns fixed. The overlay
 * shares the grid's model and selection model, mirrors the vertical scroll both ways and copies
 * column widths when they change. setCount decides how many columns show. place sets the overlay's
 * geometry whenever the count, a width or the grid's size changes.
 */
#include "forms/frozen_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace forms {

FrozenColumns::FrozenColumns(QTableView* grid) : m_grid(grid), m_frozen(new QTableView(grid))
{
    m_frozen->setObjectName(QStringLiteral("dbgColunasFixas"));
    m_frozen->setModel(grid->model());
    // Sharing the selection model makes a row chosen in either view show as chosen in both.
    m_frozen->setSelectionModel(grid->selectionModel());
    // The overlay takes no focus and no edits; a click on it is handed to the grid below.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setSelectionBehavior(grid->selectionBehavior());
    m_frozen->setSelectionMode(grid->selectionMode());
    m_frozen->setAlternatingRowColors(grid->alternatingRowColors());
    m_frozen->setWordWrap(false);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setHighlightSections(false);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both of the overlay's scroll bars are off; its vertical position follows the grid's bar.
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(grid->verticalScrollMode());
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; border-right: 1px solid palette(mid); }"));
    m_frozen->hide();

    // The two connections feed each other, but setValue with an unchanged value emits nothing, so
    // the echo stops.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
    // A resized grid column is copied to the overlay, then place runs, since the overlay's width
    // is the sum of the frozen columns.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        m_frozen->setColumnWidth(section, size);
        place();
    });
    connect(m_frozen, &QTableView::clicked, grid, [grid](const QModelIndex& index) {
        grid->setCurrentIndex(index);
        grid->setFocus();
    });
    grid->installEventFilter(this);
}

FrozenColumns::~FrozenColumns() = default;

void FrozenColumns::setCount(int columns)
{
    const int total = m_grid->model()->columnCount();
    // Clamped to the model's column count: asking for 5 of 3 freezes 3, and a negative count
    // freezes none.
    m_count = qBound(0, columns, total);
    for (int c = 0; c < total; ++c) {
        // Columns past the count are hidden in the overlay, so only the leading ones cover the
        // grid.
        m_frozen->setColumnHidden(c, c >= m_count);
        m_frozen->setColumnWidth(c, m_grid->columnWidth(c));
    }
    m_frozen->setVisible(m_count > 0);
    place();
}

void FrozenColumns::place()
{
    // With no frozen column the overlay is hidden and its geometry is left as it was.
    if (m_count == 0)
        return;
    int width = 0;
    for (int c = 0; c < m_count; ++c)
        width += m_grid->columnWidth(c);
    const int frame = m_grid->frameWidth();
    // Placed inside the frame, after the vertical header, as tall as the header and viewport
    // together. The extra pixel of width holds the style sheet's right border.
    m_frozen->setGeometry(frame + m_grid->verticalHeader()->width(), frame, width + 1,
                          m_grid->viewport()->height() + m_grid->horizontalHeader()->height());
    // Catches up with the grid's vertical position, which may have moved while the overlay was
    // hidden.
    m_frozen->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    // Kept above the grid's viewport, which would otherwise cover it.
    m_frozen->raise();
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    // A resize or show of the grid changes where the overlay belongs.
    if (watched == m_grid && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace forms
