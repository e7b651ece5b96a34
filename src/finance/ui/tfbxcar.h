#pragma once

#include "finance/ui/account_settlement_screen.h"
#include "finance/ui/tffechacontas.h"

namespace finance {

struct SettlementScreenContext {
    forms::ScreenServices services;
    forms::ScreenCatalog& screens;              // the discount dialog
    std::unique_ptr<data::Dataset> receivables; // CAR
    // The receivables search opened to choose what the list shows; nothing
    // when the user left it without choosing.
    std::function<std::optional<data::SearchStatement>(QWidget* parent)> findReceivables;
    // The payment dialog over the proposal; true when it paid.
    std::function<bool(const SettlementProposal& proposal, QWidget* parent)> pay;
    // The items of the sale a receivable came from.
    std::function<void(const QString& sale, const QString& customer, QWidget* parent)> showSale;
    // The settlement receipt over the rows listed.
    std::function<void(data::Dataset& rows, QWidget* parent)> printReceipt;
    std::function<QDate()> today;
};

// "FECHAMENTO DE CONTAS A RECEBER": the receivables found, with the current
// one's details, the sums of the list and of the selection, the due-date
// status, and "Receber Pgto", "Desc/Acrésc." and "Imprimir" over the rows
// selected or listed; cancelled receivables drawn grey and struck through,
// a double click shows the sale a receivable came from.
class TFBxCAR final : public AccountSettlementScreen {
    Q_OBJECT
public:
    explicit TFBxCAR(SettlementScreenContext context, QWidget* parent = nullptr);

    data::Dataset& receivables() const { return accounts(); }

protected:
    void pay(const QList<int>& rows) override;
    void detailsShown(int row) override;

private:
    std::function<bool(const SettlementProposal& proposal, QWidget* parent)> m_pay;
    std::function<void(const QString& sale, const QString& customer, QWidget* parent)> m_showSale;
};

} // namespace finance
