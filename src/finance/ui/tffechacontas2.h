#pragma once

#include "finance/payable_settlement.h"
#include "finance/ui/settlement_dialog.h"

#include <functional>

namespace finance {

// The payable payment dialog ("FECHAMENTO DE CONTAS A PAGAR"): the whole
// balance or part of it, out of the cash register or a bank account, and
// "Ok", which pays and closes once the payment went through.
class TFFechaContas2 final : public SettlementDialog {
    Q_OBJECT
public:
    using FindAccounts = BankAccountPicker::FindAccounts;
    using Pay = std::function<void(const PaymentOrder&)>;

    // payables: one payable, or several paid in full.
    TFFechaContas2(platform::MessageService& messages, const SettlementSummary& payables, FindAccounts findAccounts,
                   Pay pay, QWidget* parent = nullptr);

protected:
    void confirm() override;

private:
    Pay m_pay;
};

} // namespace finance
