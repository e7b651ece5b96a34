#pragma once

#include "finance/receivable_settlement.h"
#include "forms/screen_shell.h"
#include "pos/sale_payment.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace finance {

// What the settlement screen pays: one receivable, or several in full.
struct SettlementProposal {
    QList<qint64> receivables;
    QString history;      // DESCRCAR of the one receivable
    int instalment = 0;   // NRPARC
    int instalments = 0;  // QTDPARC
    core::Money balance;  // its SLDDEV, or the selection's total
};

// The payment dialog ("FECHAMENTO DE CONTAS A RECEBER"): the whole balance or
// part of it, into the cash register or a bank account, and "Ok", which
// settles and closes once the settlement went through.
class TFFechaContas final : public forms::ScreenShell {
    Q_OBJECT
public:
    using FindAccounts = std::function<QList<pos::BankAccount>(const QString& numberStart)>;
    using Settle = std::function<void(const SettlementOrder&)>;

    TFFechaContas(platform::MessageService& messages, SettlementProposal proposal, FindAccounts findAccounts,
                  Settle settle, QWidget* parent = nullptr);

    bool paid() const { return m_paid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool several() const { return m_proposal.receivables.size() > 1; }
    bool partial() const;
    bool toBank() const;
    void kindChosen();
    void targetChosen();
    void amountLeft();
    void cashEdited();
    void cashLeft();
    void accountEdited(const QString& text);
    void moveInAccounts(int step);
    void takeAccount(int row);
    void confirm();

    SettlementProposal m_proposal;
    FindAccounts m_findAccounts;
    Settle m_settle;
    QList<pos::BankAccount> m_accounts;
    std::optional<pos::BankAccount> m_account;
    bool m_paid = false;

    QComboBox* m_kind;
    QLineEdit* m_amount;
    QComboBox* m_target;
    QGroupBox* m_bank;
    QLineEdit* m_accountNumber;
    QLineEdit* m_bankName;
    QLineEdit* m_agency;
    QTableWidget* m_accountList;
    QLineEdit* m_history;
    QLineEdit* m_cash;
    QLineEdit* m_change;
    QLineEdit* m_notes;
};

} // namespace finance
