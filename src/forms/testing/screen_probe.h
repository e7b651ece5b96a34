#pragma once

#include "forms/testing/typing.h"

#include <QLineEdit>
#include <QPushButton>

namespace forms::testing {

// The control of a screen with this object name; the test ends when there is none.
template <typename T>
T* child(QWidget* screen, const char* name)
{
    T* w = screen->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

inline void click(QWidget* screen, const char* name)
{
    QTest::mouseClick(child<QPushButton>(screen, name), Qt::LeftButton);
}

// Replaces a box's text as a user would: focus, select all, type (or delete).
inline void typeInto(QWidget* screen, const char* name, const QString& text)
{
    auto* box = child<QLineEdit>(screen, name);
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        typeText(box, text);
}

} // namespace forms::testing
