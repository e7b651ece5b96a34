/*
 * Registers the receipt reprint screen in the catalog under "TFReimpCupom". Each request runs the
 * screen modally and gives it a print callback that prints through receiptOutput, with the open
 * screen as parent.
 */
#include "app/receipt_screen_registry.h"

#include "app/main_window_services.h"
#include "forms/screen_catalog.h"
#include "pos/ui/receipt_printing.h"
#include "pos/ui/tfreimpcupom.h"

namespace app {

printers::ReceiptOutput receiptOutput(const Services& services, QWidget* parent)
{
    return {.local = services.local,
            .root = services.root,
            .messages = services.messages,
            .parent = parent,
            .printers = nullptr};
}

void registerReceiptScreens(forms::ScreenCatalog& catalog, const Services& services)
{
    catalog.add(QStringLiteral("TFReimpCupom"), [&services](const forms::ScreenRequest& r) {
        // Set only after the screen is built; the callback captures it by reference, so its prints
        // take the screen as parent. The captured services must outlive the catalog entry.
        pos::TFReimpCupom* opened = nullptr;
        const auto print = [&services, &opened](const QStringList& lines, qint32 sale) {
            pos::printReceiptCopy(receiptOutput(services, opened), lines, sale);
        };
        pos::TFReimpCupom screen(services.messages, services.server, print, r.parent);
        opened = &screen;
        screen.exec();
    });
}

} // namespace app
