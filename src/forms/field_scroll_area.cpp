#include "forms/field_scroll_area.h"

#include <QScrollBar>

namespace forms {

FieldScrollArea::FieldScrollArea(QWidget* panel, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("sbCampos"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    setWidget(panel);
}

QSize FieldScrollArea::sizeHint() const
{
    // Unlike the base, not bounded: the panel whole whenever the monitor allows,
    // with room for the scroll bar should the window be shorter.
    const QSize panel = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    return {panel.width() + verticalScrollBar()->sizeHint().width(), panel.height()};
}

QSize FieldScrollArea::minimumSizeHint() const
{
    const int rows = fontMetrics().height() * 6;
    return {widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(),
            qMin(rows, widget()->minimumSizeHint().height())};
}

} // namespace forms
