#pragma once

#include <QDateTime>
#include <QString>

namespace data {
class Transaction;
}

namespace admin {

// The demo shop's customers (with and without CPF, with credit limits and
// some credit used), its card operators (credit and debit) and a bank
// account with entries whose sum is its balance.
void addDemoFinance(data::Transaction& tr, const QDateTime& now, const QString& registrar);

} // namespace admin
