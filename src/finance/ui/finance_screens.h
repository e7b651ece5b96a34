#pragma once

#include "forms/screen_services.h"

#include <QStringList>

#include <functional>

namespace cash {
class CashRegisterStatus;
}
namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
class SearchScreenRegistry;
} // namespace forms

class QWidget;

namespace finance {

// What the finance screens need beyond the screen services.
struct FinanceScreenNeeds {
    cash::CashRegisterStatus& cashRegister;
    std::function<bool()> serverOnline; // whether a client terminal reaches the server now
    // Prints text lines on this terminal's receipt printer.
    std::function<void(const QStringList& lines, QWidget* parent)> printOnReceiptPrinter;
};

// Puts the finance screens (card operators, bank accounts, bank entries and
// their search, the receivable settlement) into the screen catalog, and the
// bank-entry search into the search screens the registries open by table.
void addFinanceScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                       const forms::ScreenServices& services, FinanceScreenNeeds needs);

} // namespace finance
