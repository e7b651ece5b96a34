#pragma once

#include <QDateTime>

namespace data {
class Transaction;
}

namespace admin {

// The demo shop's second cash register "CAIXA 02" and terminal number 2
// (bound to no computer yet), and one closed shift of "CAIXA 01" from the day
// before, so the next opening proposes its closing balance.
void addDemoCashRegisters(data::Transaction& tr, const QDateTime& now);

} // namespace admin
