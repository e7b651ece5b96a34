/*
 * Forces a line edit's text into upper or lower case, once or after every user edit, and puts the
 * cursor back where it was, since setText moves it to the end.
 */
#include "forms/letter_case.h"

#include <QLineEdit>

namespace forms {

bool putInLetterCase(QLineEdit* edit, LetterCase letterCase)
{
    const QString text = edit->text();
    const QString forced = letterCase == LetterCase::Upper ? text.toUpper() : text.toLower();
    if (forced == text)
        return false;
    const int cursor = edit->cursorPosition();
    edit->setText(forced);
    edit->setCursorPosition(cursor);
    return true;
}

void keepInLetterCase(QLineEdit* edit, LetterCase letterCase)
{
    // textEdited fires only for user edits, not for the setText inside putInLetterCase, so the
    // rewrite never triggers itself again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, letterCase] { putInLetterCase(edit, letterCase); });
}

} // namespace forms
