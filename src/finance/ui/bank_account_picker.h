#pragma once

#include "pos/sale_payment.h"

#include <QGroupBox>

#include <functional>
#include <optional>

class QLineEdit;
class QTableWidget;

namespace finance {

// "CONTA BANCÁRIA" of the payment dialogs: the account number typed lists
// the accounts starting with it, the arrows walk them, leaving the number
// (or a click) takes one and shows its bank and agency.
class BankAccountPicker final : public QGroupBox {
    Q_OBJECT
public:
    using FindAccounts = std::function<QList<pos::BankAccount>(const QString& numberStart)>;
    // run: the caller's error policy for the look-ups.
    BankAccountPicker(FindAccounts findAccounts, std::function<void(const std::function<void()>&)> run,
                      QWidget* parent = nullptr);

    // Off: cleared and closed to typing.
    void setActive(bool active);
    const std::optional<pos::BankAccount>& account() const { return m_account; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited(const QString& text);
    void move(int step);
    void take(int row);

    FindAccounts m_findAccounts;
    QList<pos::BankAccount> m_accounts;
    std::optional<pos::BankAccount> m_account;
    QLineEdit* m_number;
    QLineEdit* m_bank;
    QLineEdit* m_agency;
    QTableWidget* m_list;
};

} // namespace finance
