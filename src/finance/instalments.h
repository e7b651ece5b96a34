#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>

namespace finance {

// The value charged for one instalment: (value − discount + surcharge) /
// instalments, to four decimals; the whole value while the count is not
// above zero (the field is still being typed).
core::Money chargedPerInstalment(core::Money value, core::Money discount, core::Money surcharge, int instalments);

// The due date of instalment k (1 = the first) of an account first due on
// `first`: k − 1 months later, on the month's last day when it is shorter.
QDate instalmentDue(const QDate& first, int k);

// The notes of an account's first row once it is split: what it was worth
// before, under the notes it had.
QString splitNotes(const QString& notes, core::Money value);

} // namespace finance
