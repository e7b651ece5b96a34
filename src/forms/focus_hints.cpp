/*
 * Shows each control's hint while that control has the focus. add records the hint and installs
 * this object as the control's event filter. eventFilter passes the hint to the show callback on
 * focus-in, and an empty text on focus-out.
 */
#include "forms/focus_hints.h"

#include <QEvent>
#include <QWidget>

namespace forms {

FocusHints::FocusHints(Show show, QObject* parent) : QObject(parent), m_show(std::move(show)) {}

void FocusHints::add(QWidget* control, const QString& hint)
{
    // Adding the same control again replaces its hint.
    m_hints.insert(control, hint);
    control->installEventFilter(this);
}

bool FocusHints::eventFilter(QObject* watched, QEvent* event)
{
    const auto hint = m_hints.constFind(watched);
    if (hint != m_hints.constEnd()) {
        if (event->type() == QEvent::FocusIn)
            m_show(*hint);
        else if (event->type() == QEvent::FocusOut)
            m_show(QString());
    }
    // Events are never consumed here, so the control still gets its own focus events.
    return QObject::eventFilter(watched, event);
}

} // namespace forms
