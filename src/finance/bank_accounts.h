#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace data {
class Connection;
}

namespace finance {

// A bank account (CB) as an entry is booked to it.
struct BankAccountRef {
    qint64 id = 0; // ID_CONTA
    QString bank;  // NM_BANCO
    QString agency;
};

// The account numbers (NR_CONTA) an entry may be booked to, in order.
QStringList bankAccountNumbers(data::Connection& connection);
// The account numbered `number`; nothing when there is none.
std::optional<BankAccountRef> bankAccountByNumber(data::Connection& connection, const QString& number);

} // namespace finance
