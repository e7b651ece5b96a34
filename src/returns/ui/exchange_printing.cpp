/*
 * Sends one exchange text to the receipt printer: the new sale's receipt goes through the ordinary
 * sale-receipt path under the sale number, and the return note is printed or saved as a PDF under
 * the exchange number.
 */
#include "returns/ui/exchange_printing.h"

namespace returns {

void printExchangeText(const pos::ReceiptOutput& output, const QStringList& lines, ExchangeDocument document,
                       const Exchange& exchange, bool openDrawer)
{
    if (document == ExchangeDocument::Receipt) {
        pos::printReceiptText(output, lines, exchange.saleNumber(), openDrawer);
        return;
    }
    printers::printOnReceiptPrinter(
        output, lines, QStringLiteral("ComprovanteDevolucao-%1.pdf").arg(exchange.number()),
        QStringLiteral("Nenhuma impressora instalada.\r\nComprovante de devolução salvo em:"));
}

} // namespace returns
