#pragma once

#include "core/money.h"

#include <QString>

namespace data {
class Connection;
}

namespace shop {

// What a bank entry of this kind (LANCCB.TP_LANC) changes its account's
// balance by: "Entrada" adds the value, "Saída" takes it.
core::Money bankBalanceEffect(const QString& entryType, core::Money value);

// Moves a bank account's balance (CB.SALDO) by a relative update inside the
// connection's active transaction, so terminals booking to the same account
// at once lose nothing. Every bank entry written anywhere moves it so.
// Throws platform::OperationError when the account is gone.
void addToBankBalance(data::Connection& connection, qint64 account, core::Money delta);

} // namespace shop
