#pragma once

#include "core/money.h"

class QLineEdit;

namespace pos {

// A right-aligned box of an amount with two decimals ("1.234,56"), as the
// finishing and instalment screens use them.
QLineEdit* moneyBox(const char* objectName, bool readOnly = false);
// What the box holds; empty or unreadable text counts as zero.
core::Money moneyIn(const QLineEdit* box);
// What the operator typed in the box named caption; empty text is zero, text
// that is no amount or exceeds what the stored columns hold is refused.
core::Money typedMoney(const QLineEdit* box, const QString& caption);
void showMoney(QLineEdit* box, core::Money value);

} // namespace pos
