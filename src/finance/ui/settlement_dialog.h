#pragma once

#include "core/money.h"
#include "finance/ui/bank_account_picker.h"
#include "forms/screen_shell.h"

#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace finance {

// What a payment dialog shows of the accounts it settles: one, or several
// paid in full.
struct SettlementSummary {
    QList<qint64> accounts;
    QString history;     // of the one account
    int instalment = 0;  // of the one account
    int instalments = 0; // of the one account
    core::Money balance; // its balance due, or the selection's total
};

// The part the receivable and payable payment dialogs share: the account
// (or "<Várias>"), "Pagamento:" whole or in part (several: whole only) with
// "Valor a Pagar", "Efetuar Lançamento:" into the cash register or a bank
// account, the entry's history and observation, and "Ok".
class SettlementDialog : public forms::ScreenShell {
    Q_OBJECT
public:
    bool paid() const { return m_paid; }

protected:
    SettlementDialog(platform::MessageService& messages, const QString& title, const QString& entryHistory,
                     SettlementSummary summary, BankAccountPicker::FindAccounts findAccounts, QWidget* parent);

    // The field rules applied once the derived dialog is built.
    void start();
    // A change of "Pagamento:" or "Efetuar Lançamento:", after the shared rules.
    virtual void paymentKindChosen() {}
    virtual void targetChosen() {}
    // "Ok".
    virtual void confirm() = 0;
    // After the settlement went through: the message and closing.
    void settled();

    bool several() const { return m_summary.accounts.size() > 1; }
    bool partial() const;
    bool toBank() const;
    const SettlementSummary& summary() const { return m_summary; }
    core::Money amount() const;
    std::optional<qint64> account() const;
    QString entryHistory() const;
    QString entryNotes() const;
    QLineEdit* amountBox() const { return m_amount; }
    // The entry panel; its row 2 is left for the dialog's own fields.
    QGridLayout* entryForm() const { return m_entryForm; }

private:
    void kindChosen();
    void targetSwitched();
    void amountLeft();

    SettlementSummary m_summary;
    bool m_paid = false;
    QComboBox* m_kind;
    QLineEdit* m_amount;
    QComboBox* m_target;
    BankAccountPicker* m_bank;
    QLineEdit* m_history;
    QLineEdit* m_notes;
    QGridLayout* m_entryForm;
};

} // namespace finance
