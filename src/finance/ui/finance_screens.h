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

// Puts the finance screens (card operators, bank accounts, bank entries and
// their search, the receivable settlement) into the screen catalog, and the
// bank-entry search into the search screens the registries open by table.
void addFinanceScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                       const forms::ScreenServices& services, FinanceScreenNeeds needs);

// Puts the receivable registry TFCadCAR and the receivables search TFLocCar
// (by caller tag: the menu's report "RelatCAR", the registry's "CadCAR", the
// settlement's "BxCAR") into the screen catalog, and the search into the
// search screens by table ("CAR").
void addReceivableScreens(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                          const forms::ScreenServices& services, cash::CashRegisterStatus& cashRegister);

// The receivables search as the settlement opens it (tag "BxCAR"): the
// statement of the rows it listed when "Selecionar" closed it, for the
// settlement to list the same rows; nothing when it was left without choosing.
std::optional<data::SearchStatement> findReceivablesToSettle(data::DataModule& server,
                                                             const forms::ScreenServices& services, QWidget* parent);

// The items of the sale a receivable came from (TFVerDetalhesCAR): sale is
// the receivable's NRDOC, customer its NMCLI.
void showSaleOfReceivable(data::DataModule& server, const forms::ScreenServices& services, const QString& sale,
                          const QString& customer, QWidget* parent);

} // namespace finance
