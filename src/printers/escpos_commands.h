#pragma once

#include "printers/receipt_printer_settings.h"

#include <QByteArray>
#include <QStringList>

namespace printers::escpos {

// The bytes of one receipt: initialise (ESC @), select the code page
// (ESC t n), every line in that code page ended by a line feed, feed to the
// cutter and cut (GS V), then the cash-drawer pulse (ESC p) when asked. A
// QR code, when given, is printed centred below the lines by the printer's
// own QR commands (GS ( k: model 2, module size 6, error correction M).
QByteArray receipt(const QStringList& lines, CodePage page, bool drawerPulse, const QString& qrCode = {});

// The real-time status requests (DLE EOT n) and what their one-byte answers say.
enum class StatusRequest : quint8 {
    Printer = 1,      // bit 3: offline
    OfflineCause = 2, // bit 2: cover open; bit 5: stopped at the paper end
    PaperSensor = 4,  // bits 5 and 6: paper end
};
QByteArray statusRequest(StatusRequest request);
// Whether the byte has the fixed bits every status answer carries (bits 1
// and 4 set, 0 and 7 clear); anything else is not an answer.
bool isStatusAnswer(quint8 answer);

} // namespace printers::escpos
