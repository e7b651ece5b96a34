#pragma once

#include "core/money.h"
#include "core/pix_payload.h"
#include "pos/sale_payment.h"

namespace data {
class Connection;
}

namespace pos {

// Where the shop receives PIX, as its company registry holds it.
struct PixReceiver {
    core::pix::Merchant merchant;
    BankAccount account;

    // The static code for a sale's PIX part.
    QString code(core::Money amount, qint32 saleNumber) const;
};

// Reads the receiver from the sales database (the server's, or the
// terminal's copy while offline). Throws platform::OperationError with the
// operator's text when the key, name, city or bank account is missing or not
// valid, or data::DbError.
PixReceiver readPixReceiver(data::Connection& sales);

} // namespace pos
