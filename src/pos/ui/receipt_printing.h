#pragma once

#include "platform/install_root.h"

#include <QStringList>

class QWidget;

namespace data {
class DataModule;
}
namespace platform {
class MessageService;
}
namespace reports {
class PrinterPicker;
struct LaidOutDocument;
}

namespace pos {

class SaleDatabases;

// Where receipts go and who is told.
struct ReceiptOutput {
    // The terminal's database, which keeps a text receipt while it prints.
    data::DataModule& local;
    // Its tmp/ folder takes the PDF written when no printer is set up.
    platform::InstallRoot root;
    platform::MessageService& messages;
    QWidget* parent = nullptr;
    // The system printers to ask; none: the machine's own.
    const reports::PrinterPicker* printers = nullptr;
};

// The one way a text receipt (receipt model 0) is printed: every line once,
// in order, on this terminal's receipt printer (openDrawer: the cash-drawer
// pulse after a cash sale, where the printer setting allows it). With the
// system printer and none set up, the receipt is written to
// tmp/<document>-<number>.pdf ("Cupom" for a sale's receipt) and the user is
// told where. Throws an OperationError when printing failed; the receipt can
// then be printed again.
void printReceiptText(const ReceiptOutput& output, const QStringList& lines, qint32 saleNumber, bool openDrawer = false,
                      const QString& document = QStringLiteral("Cupom"));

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
