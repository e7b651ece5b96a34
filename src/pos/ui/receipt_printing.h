#pragma once

#include "printers/ui/receipt_text_printing.h"

namespace reports {
struct LaidOutDocument;
}

namespace pos {

class SaleDatabases;

// Where receipts go and who is told.
using ReceiptOutput = printers::ReceiptOutput;

// The one way a text receipt (receipt model 0) is printed: every line once,
// in order, on this terminal's receipt printer (openDrawer: the cash-drawer
// pulse after a cash sale, where the printer setting allows it). With the
// system printer and none set up, the receipt is written to
// tmp/Cupom-<sale>.pdf and the user is told where. Throws an OperationError
// when printing failed; the receipt can then be printed again. A non-empty
// qrCode (a PIX code) is printed as a QR code below the lines.
void printReceiptText(const ReceiptOutput& output, const QStringList& lines, qint32 saleNumber, bool openDrawer = false,
                      const QString& qrCode = {});
// A second copy of a finished sale's receipt, printed as above; without a
// printer each copy gets a file of its own (tmp/Cupom-<sale>-2aVia.pdf, then
// -2aVia-2.pdf, …), never the original's.
void printReceiptCopy(const ReceiptOutput& output, const QStringList& lines, qint32 saleNumber);
// The file name of the next copy in tmp/.
QString receiptCopyPdfName(const platform::InstallRoot& root, qint32 saleNumber);

// Prints an A4 note (receipt model 1) without a preview; without a printer
// it goes to tmp/<name>-<number>.pdf and the user is told where ("Nota de
// venda salva em:", `what` naming the note).
void printNote(const ReceiptOutput& output, const reports::LaidOutDocument& note, const QString& name, qint32 number,
               const QString& what);
// Prints the A4 note (receipt model 1) of finished sale saleNumber from where
// it was recorded: the server's database, or this terminal's own while a
// client is offline. Without a printer it goes to tmp/NotaVenda-<sale>.pdf
// likewise.
void printSaleNote(const ReceiptOutput& output, SaleDatabases& databases, qint32 saleNumber);

} // namespace pos
