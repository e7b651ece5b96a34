#pragma once

#include <QString>

#include <optional>

namespace platform {
class Session;
}

namespace pos {

class SaleDatabases;

// The sale number: the digits of the machine number, then those of the
// cash register's number, then those of the terminal's sale counter, read as
// one integer (machine 2, register 3, counter 57: 2357). Nothing when the
// result does not fit a 32-bit signed integer or a part is not a
// non-negative number.
std::optional<qint32> composeSaleNumber(const QString& machine, qint64 cashRegister, qint64 counter);

// Draws the next sale number from the terminal's sale counter (shared by
// the sale screen and the exchange), passing over numbers a finished sale
// already holds. Throws platform::OperationError and data::DbError.
qint32 drawSaleNumber(SaleDatabases& databases, const platform::Session& session);

} // namespace pos
