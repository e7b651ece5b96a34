/*
 * Lays fields into a group box's grid. place gives each field the next slot, counted by m_next.
 * Slots run across rows of caption-control pairs, or, once setTable has set a row count, down
 * table columns under titles. skip uses up a slot. addBeside and lineUp join a control to one
 * already placed by putting both into a horizontal line widget.
 */
#include "forms/field_box.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace forms {

FieldBox::FieldBox(const QString& title, int columns)
    : m_box(new QGroupBox(title)), m_grid(new QGridLayout), m_columns(qMax(1, columns))
{
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(4);
    // A box taller than its fields (beside a taller one) keeps them at its
    // top, one under the other, instead of spreading its rows apart.
    auto* column = new QVBoxLayout(m_box);
    column->addLayout(m_grid);
    column->addStretch();
}

void FieldBox::place(QLabel* caption, QWidget* control)
{
    // Slots are counted in order, skipped ones included.
    const int at = m_next++;
    if (m_rows > 0) {
        if (caption) {
            caption->setParent(m_box);
            // The caption is kept in the box but hidden, since the row title names the field.
            caption->setVisible(false);
        }
        // In a table, slots fill each column from the top. With 3 rows, slot 4 lands in grid row
        // 2, column 2. Grid row 0 and column 0 hold the titles.
        m_grid->addWidget(control, at % m_rows + 1, at / m_rows + 1);
    } else {
        // Each form column takes two grid columns, caption then control. With 2 columns, slot 3
        // lands in row 1, grid columns 2 and 3.
        const int row = at / m_columns;
        const int column = at % m_columns * 2;
        if (caption)
            m_grid->addWidget(caption, row, column, Qt::AlignRight);
        m_grid->addWidget(control, row, column + 1, Qt::AlignLeft);
    }
}

FieldBox& FieldBox::skip()
{
    ++m_next;
    return *this;
}

void FieldBox::addBeside(QWidget* placed, QWidget* control)
{
    const int index = m_grid->indexOf(placed);
    // When placed is not an item of the grid itself, it is taken to sit in a line already, and
    // lineUp only adds control to that line.
    if (index < 0) {
        lineUp(placed, control); // already on its line
        return;
    }
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    m_grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // Position and alignment are read before removal, so the line takes placed's cell with the
    // same alignment.
    const Qt::Alignment alignment = m_grid->itemAt(index)->alignment();
    m_grid->removeWidget(placed);
    m_grid->addWidget(lineUp(placed, control), row, column, alignment);
}

bool FieldBox::holds(QWidget* control) const { return m_box->isAncestorOf(control); }

FieldBox& FieldBox::setTable(const QStringList& columnTitles, const QStringList& rowTitles)
{
    // Even with no row titles the count is at least one, so place uses the table layout from now
    // on.
    m_rows = qMax(1, static_cast<int>(rowTitles.size()));
    for (int r = 0; r < rowTitles.size(); ++r)
        m_grid->addWidget(new QLabel(rowTitles[r]), r + 1, 0, Qt::AlignRight);
    for (int c = 0; c < columnTitles.size(); ++c) {
        auto* title = new QLabel(columnTitles[c]);
        title->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(title, 0, c + 1);
    }
    return *this;
}

QWidget* lineUp(QWidget* control, QWidget* beside)
{
    QWidget* holder = control->parentWidget();
    // Only holders marked with the fieldLine property, made below, are reused; any other parent
    // gets a new line.
    if (holder && holder->property("fieldLine").toBool()) {
        auto* line = static_cast<QHBoxLayout*>(holder->layout());
        // The last layout item is the stretch added below, so beside goes after the earlier
        // controls but before it.
        line->insertWidget(line->count() - 1, beside); // before the stretch
        return nullptr;
    }
    // The line starts with no parent. Adding control to its layout moves control into it, and the
    // caller puts the line where control was.
    auto* line = new QWidget;
    line->setProperty("fieldLine", true);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(control);
    h->addWidget(beside);
    h->addStretch();
    return line;
}

} // namespace forms
