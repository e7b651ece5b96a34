#pragma once

#include "core/money.h"

class QLineEdit;

namespace pos {

// A right-aligned box of an amount with two decimals ("1.234,56"), as the
// finishing and instalment screens use them.
QLineEdit* moneyBox(const char* objectName, bool readOnly = false);
// What the box holds; empty or unreadable text counts as zero.
core::Money moneyIn(const QLineEdit* box);
void showMoney(QLineEdit* box, core::Money value);

} // namespace pos
