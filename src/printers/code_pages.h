#pragma once

#include "printers/receipt_printer_settings.h"

#include <QByteArray>
#include <QString>

namespace printers {

// The number ESC t selects the code page with.
quint8 escPosTableNumber(CodePage page);

// text in the code page's single bytes. A character the page lacks is written
// as its letter without the accent when it has one, a typographic dash or
// quote as its plain form, anything else as "?". Control characters become
// spaces, so no text can pass as a printer command.
QByteArray encodeText(const QString& text, CodePage page);

} // namespace printers
