#pragma once

#include "pos/ui/receipt_printing.h"
#include "returns/exchange.h"

namespace returns {

// The two texts of an exchange on the receipt printer.
enum class ExchangeDocument {
    Receipt,    // the new sale's, as tmp/Cupom-<sale>.pdf without a printer
    ReturnNote, // as tmp/ComprovanteDevolucao-<exchange>.pdf
};

void printExchangeText(const pos::ReceiptOutput& output, const QStringList& lines, ExchangeDocument document,
                       const Exchange& exchange, bool openDrawer);

} // namespace returns
