#pragma once

#include <QString>

#include <optional>

namespace pos {

// The sale number: the digits of the machine number, then those of the
// cash register's number, then those of the terminal's sale counter, read as
// one integer (machine 2, register 3, counter 57: 2357). Nothing when the
// result does not fit a 32-bit signed integer or a part is not a
// non-negative number.
std::optional<qint32> composeSaleNumber(const QString& machine, qint64 cashRegister, qint64 counter);

} // namespace pos
