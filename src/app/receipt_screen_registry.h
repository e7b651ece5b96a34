#pragma once

class QWidget;

namespace forms {
class ScreenCatalog;
}
namespace printers {
struct ReceiptOutput;
}

namespace app {

struct Services;

// Where the program prints receipts from a screen opened over parent.
printers::ReceiptOutput receiptOutput(const Services& services, QWidget* parent);

// The reprint of finished sales' receipts.
void registerReceiptScreens(forms::ScreenCatalog& catalog, const Services& services);

} // namespace app
