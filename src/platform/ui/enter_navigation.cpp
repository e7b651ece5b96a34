#include "platform/ui/enter_navigation.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace platform {

namespace {

bool isEnter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// The inner editors of spin and combo boxes are line edits as well.
bool movesOnEnter(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

} // namespace

EnterNavigation::EnterNavigation(QWidget* form) : QObject(form), m_form(form) {}

void EnterNavigation::install(QWidget* form) { form->installEventFilter(new EnterNavigation(form)); }

bool EnterNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_form || event->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent*>(event)))
        return false;

    QWidget* focused = m_form->focusWidget();
    if (!focused)
        return false;

    if (auto* button = qobject_cast<QPushButton*>(focused)) {
        button->click();
        return true;
    }
    if (!movesOnEnter(focused))
        return false;

    // A Tab given to the form itself follows the tab order from the focused
    // control; given to a date edit it would only move to the next date field.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form, &tab);
    return true;
}

} // namespace platform
