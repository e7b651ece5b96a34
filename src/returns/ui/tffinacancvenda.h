#pragma once

#include "forms/screen_shell.h"
#include "pos/sale_payment.h"
#include "returns/sale_cancellation.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;
class QPushButton;

namespace returns {

// "CONFIRMAR CANCELAMENTO DE VENDA": the refunds (to the cash register and to
// a bank account, each a group ticked when its preset is above zero), whether
// stock comes back, and "CONFIRMAR", which runs the cancellation and closes
// the screen once it went through.
class TfFinaCancVenda final : public forms::ScreenShell {
    Q_OBJECT
public:
    using ListAccounts = std::function<QList<pos::BankAccount>()>;
    using Cancel = std::function<void(const CancellationOrder&)>;

    // order: the sale and the chosen receivable; the refunds and the stock
    // choice are filled from the screen.
    TfFinaCancVenda(platform::MessageService& messages, const RefundPresets& presets, CancellationOrder order,
                    ListAccounts listAccounts, Cancel cancel, QWidget* parent = nullptr);

    bool cancelled() const { return m_cancelled; }

private:
    void showAccounts();
    void chooseAccount(int row);
    void confirm();

    CancellationOrder m_order;
    ListAccounts m_listAccounts;
    Cancel m_cancel;
    QList<pos::BankAccount> m_accounts;
    std::optional<pos::BankAccount> m_account;
    bool m_cancelled = false;

    QGroupBox* m_cashGroup;
    QLineEdit* m_cashHistory;
    QLineEdit* m_cashValue;
    QGroupBox* m_bankGroup;
    QLineEdit* m_bankHistory;
    QLineEdit* m_bankAccount;
    QPushButton* m_pickAccount;
    QTableWidget* m_accountList;
    QLineEdit* m_bankValue;
    QCheckBox* m_restock;
};

} // namespace returns
