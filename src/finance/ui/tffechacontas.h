#pragma once

#include "finance/receivable_settlement.h"
#include "finance/ui/settlement_dialog.h"

#include <functional>

class QLineEdit;

namespace finance {

// What the settlement screen pays: one receivable, or several in full.
struct SettlementProposal {
    QList<qint64> receivables;
    QString history;     // DESCRCAR of the one receivable
    int instalment = 0;  // NRPARC
    int instalments = 0; // QTDPARC
    core::Money balance; // its SLDDEV, or the selection's total
};

// The payment dialog ("FECHAMENTO DE CONTAS A RECEBER"): the whole balance or
// part of it, into the cash register (with the cash handed over and the
// change) or a bank account, and "Ok", which settles and closes once the
// settlement went through.
class TFFechaContas final : public SettlementDialog {
    Q_OBJECT
public:
    using FindAccounts = BankAccountPicker::FindAccounts;
    using Settle = std::function<void(const SettlementOrder&)>;

    TFFechaContas(platform::MessageService& messages, const SettlementProposal& proposal, FindAccounts findAccounts,
                  Settle settle, QWidget* parent = nullptr);

protected:
    void paymentKindChosen() override;
    void targetChosen() override;
    void confirm() override;

private:
    void cashEdited();
    void cashLeft();

    Settle m_settle;
    QLineEdit* m_cash;
    QLineEdit* m_change;
};

} // namespace finance
