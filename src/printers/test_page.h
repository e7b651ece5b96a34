#pragma once

#include "printers/receipt_printer_settings.h"

#include <QStringList>

namespace printers {

// The lines of the test page: how the printer is reached and every accented
// letter Portuguese uses, small and capital, with the ordinal signs, so a
// wrong code page shows at once.
QStringList receiptTestPage(const ReceiptPrinterSettings& settings);

} // namespace printers
