#pragma once

#include "finance/ui/account_settlement_screen.h"
#include "finance/ui/settlement_dialog.h"

namespace finance {

// "FECHAMENTO DE CONTAS A PAGAR": the payables found, with the current one's
// details, the sums of the list and of the selection, the due-date status,
// and "Fechar Conta", "Desc./Acrés." and "Imprimir" over the rows selected
// or listed.
class TFBxCAP final : public AccountSettlementScreen {
    Q_OBJECT
public:
    // pay: the payment dialog over the payables chosen; true when it paid.
    using Pay = std::function<bool(const SettlementSummary& payables, QWidget* parent)>;

    TFBxCAP(AccountSettlementServices context, Pay pay, QWidget* parent = nullptr);

protected:
    void pay(const QList<int>& rows) override;

private:
    Pay m_pay;
};

} // namespace finance
