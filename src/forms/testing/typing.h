#pragma once

#include <QTest>
#include <QWidget>

namespace forms::testing {

// Types text into a widget key by key, as a user would. Unlike
// QTest::keyClicks it takes any character ("ã", "ç").
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

} // namespace forms::testing
