#pragma once

#include "forms/screen_services.h"
#include "purchasing/purchase_order_search.h"
#include "reports/ui/report_view.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QWidget;

namespace cash {
class CashRegisterStatus;
}
namespace data {
class DataModule;
}
namespace finance {
struct BankEntry;
struct PayablePlanTerms;
} // namespace finance

namespace purchasing {

// What the purchase-order screens work with; the screens they open are
// reached through functions a test can answer.
struct OrderScreenContext {
    forms::ScreenServices services;
    data::DataModule& server;
    cash::CashRegisterStatus& cashRegister;
    std::function<QDateTime()> clock;
    // Opens the order search with a caller tag; the order chosen, if any.
    std::function<std::optional<qint64>(const QString& callerTag, QWidget* parent)> findOrder;
    // Shows a laid-out report; none: the preview.
    reports::ReportViewer showReport;
    // The receipt's payments: the payable plan and the bank-entry registry.
    std::function<void(const finance::PayablePlanTerms&, QWidget* parent)> openPayablePlan;
    std::function<void(const finance::BankEntry&, QWidget* parent)> openBankEntry;
    // "Ajuda+Dicas" of the registry.
    std::function<void(QWidget* parent)> showHelp;
    // The supplier's invoice file chosen for import; empty when none.
    std::function<QString(QWidget* parent)> chooseInvoiceFile;
};

} // namespace purchasing
