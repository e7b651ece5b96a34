#pragma once

#include "core/money.h"
#include "pos/receipt_builder.h"
#include "returns/exchange.h"
#include "returns/exchange_recording.h"

#include <QStringList>

#include <optional>

namespace returns {

// The 42-column texts of an exchange: the receipt of the new sale and the
// return note ("COMPROVANTE DE DEVOLUÇÃO"). The company lines head them on
// the server machine only (none on a client terminal).
namespace exchange_receipt {

// The header written when the first product is taken.
QStringList header(const std::optional<pos::ReceiptCompany>& company, qint32 saleNumber, const QString& started);
// The item block of taken product number `itemNumber` (from 1).
QStringList takenBlock(int itemNumber, const TakenProduct& taken);
// Every taken product's block, numbered from 1.
QStringList takenBlocks(const QList<TakenProduct>& taken);
// The totals block of "Finalizar (F7)"; always 14 lines.
QStringList totals(const Exchange& exchange, const QString& seller);
inline constexpr int TotalsLines = 14;
// "CLIENTE: code-name" in place of the header's empty customer line.
void setCustomer(QStringList& receipt, const QString& customer);

// What a credit or card payment appends once recorded: the payment kind,
// the operator, the instalments with their due dates and the line the
// customer signs.
QStringList instalmentLines(const ExchangePayment& payment);

// The whole return note.
QStringList returnNote(const std::optional<pos::ReceiptCompany>& company, const Exchange& exchange, const QString& now,
                       const QString& seller);

} // namespace exchange_receipt
} // namespace returns
