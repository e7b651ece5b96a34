#pragma once

#include "data/search_query.h"
#include "forms/screen_services.h"

#include <QStringList>

#include <functional>
#include <optional>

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

// Puts the finance screens into the screen catalog: card operators, bank
// accounts, bank entries and their search, the receivable registry TFCadCAR,
// the receivables search TFLocCar (by caller tag: the menu's report
// "RelatCAR", the registry's "CadCAR", the settlement's "BxCAR") and the
// settlement TFBxCAR; and the bank-entry and receivables searches into the
// search screens the registries open by table; the payable registry
// TFCadCAP with its instalment plan TFParcelaContaAPagar, the payables
// search TFLocCap (tags "RelatCAP", "CadCAP", "BxCAP") and the payable
// settlement TFBxCAP; the received-cheque screens (cheque_screens.h).
void addFinanceScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                       const forms::ScreenServices& services, FinanceScreenNeeds needs);

} // namespace finance
