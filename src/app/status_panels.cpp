/*
 * Lays out groups of labels on one line when their combined preferred width fits, and otherwise
 * over two lines, with the first line taking the larger half. addGroup wraps the labels in a group
 * widget that this object watches. resizeEvent and eventFilter pick the line count from the
 * current width, and arrange moves the groups into the line layouts that the constructor builds.
 */
#include "app/status_panels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr int Spacing = 6;

} // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent)
{
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    for (QHBoxLayout*& line : m_lines) {
        line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Spacing);
        lines->addLayout(line);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void StatusPanels::addGroup(const QList<QLabel*>& labels)
{
    auto* group = new QWidget(this);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QLabel* label : labels)
        row->addWidget(label);
    // A value that changes may change the lines the groups need.
    group->installEventFilter(this);
    m_groups << group;
    m_placed = false;
    // Because m_placed is false, arrange places the groups again even when the line count stays
    // the same.
    arrange(m_rows);
}

int StatusPanels::oneLineWidth() const
{
    int width = 0;
    for (const QWidget* group : m_groups)
        width += group->sizeHint().width();
    // Adds the preferred widths plus one Spacing between neighbours. For groups of 100, 80 and 60
    // this gives 240 + 12 = 252, so rowsFor(252) is 1 and rowsFor(251) is 2.
    return width + Spacing * qMax(0, int(m_groups.size()) - 1);
}

int StatusPanels::rowsFor(int width) const { return oneLineWidth() <= width ? 1 : 2; }

QSize StatusPanels::sizeHint() const
{
    int height = 0;
    for (const QWidget* group : m_groups)
        height = qMax(height, group->sizeHint().height());
    return {oneLineWidth(), height * m_rows};
}

QSize StatusPanels::minimumSizeHint() const
{
    // The wider of the two lines.
    const qsizetype split = (m_groups.size() + 1) / 2;
    int first = 0;
    int second = 0;
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        (i < split ? first : second) += m_groups[i]->sizeHint().width() + Spacing;
    return {qMax(first, second), sizeHint().height()};
}

void StatusPanels::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(rowsFor(event->size().width()));
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange)
        arrange(rowsFor(width()));
    return QWidget::eventFilter(watched, event);
}

void StatusPanels::arrange(int rows)
{
    // Nothing needs to move when the count is unchanged and the groups are already placed.
    if (rows == m_rows && m_placed)
        return;
    const bool changed = rows != m_rows;
    m_rows = rows;
    m_placed = true;
    for (QHBoxLayout* line : m_lines)
        while (QLayoutItem* item = line->takeAt(0))
            delete item;
    const qsizetype split = rows == 1 ? m_groups.size() : (m_groups.size() + 1) / 2;
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        m_lines[i < split ? 0 : 1]->addWidget(m_groups[i]);
    for (QHBoxLayout* line : m_lines)
        line->addStretch(1);
    if (!changed)
        return;
    updateGeometry();
    // The bar holding the panels takes the height of the lines at once.
    if (QWidget* bar = parentWidget())
        bar->updateGeometry();
}

} // namespace app
