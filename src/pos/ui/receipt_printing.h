#pragma once

#include "printers/ui/receipt_text_printing.h"

namespace pos {

class SaleDatabases;

// Where receipts go and who is told.
using ReceiptOutput = printers::ReceiptOutput;

// The one way a text receipt (receipt model 0) is printed: every line once,
// in order, on this terminal's receipt printer (openDrawer: the cash-drawer
// pulse after a cash sale, where the printer setting allows it). With the
// system printer and none set up, the receipt is written to
// tmp/Cupom-<sale>.pdf and the user is told where. Throws an OperationError
// when printing failed; the receipt can then be printed again.
void printReceiptText(const ReceiptOutput& output, const QStringList& lines, qint32 saleNumber, bool openDrawer = false);

// Prints the A4 note (receipt model 1) of finished sale saleNumber from where
// it was recorded: the server's database, or this terminal's own while a
// client is offline. Without a printer it goes to tmp/NotaVenda-<sale>.pdf
// likewise.
void printSaleNote(const ReceiptOutput& output, SaleDatabases& databases, qint32 saleNumber);

} // namespace pos
