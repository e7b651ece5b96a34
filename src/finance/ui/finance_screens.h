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

struct BankEntry;
struct PayablePlanTerms;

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

// Opens the instalment plan TFParcelaContaAPagar filled with an account (a
// supplier, its document, the value of one instalment) and waits for it;
// whether the plan was confirmed and its payables registered.
bool openPayablePlan(data::DataModule& server, const forms::ScreenServices& services, const FinanceScreenNeeds& needs,
                     const PayablePlanTerms& account, QWidget* parent);

// Opens the bank-entry registry TFCadLancCB with a new entry filled in from
// `draft`, in its editing state, and waits for it: the user chooses the
// account and saves it as any bank entry, or leaves without saving.
void openBankEntry(data::DataModule& server, const forms::ScreenCatalog& catalog, const forms::ScreenServices& services,
                   const BankEntry& draft, QWidget* parent);

} // namespace finance
