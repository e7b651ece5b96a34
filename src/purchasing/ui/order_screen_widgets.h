#pragma once

#include <QList>

#include <functional>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace purchasing {

// The pieces both order screens build alike.

// A line edit named for tests; a read-only one takes no focus.
QLineEdit* orderTextBox(const char* name, bool readOnly = false);
// "|<", "<", ">", ">|" appended to the row; each calls move with -2, -1, 1 or 2.
QList<QPushButton*> addNavigation(QBoxLayout* row, const std::function<void(int step)>& move);

} // namespace purchasing
