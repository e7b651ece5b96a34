#pragma once

#include "pos/ui/instalment_screen.h"

class QTableWidget;

namespace data {
class Connection;
}

namespace pos {

class SaleDatabases;

// "PAGAMENTO CARTÃO": the card part of a sale with its operator. A credit
// (or untyped) card is split into receivables "VENDA CARTÃO"; a debit card is
// booked into a bank account once the sale is recorded.
class TFCadParcCartao final : public InstalmentScreen {
    Q_OBJECT
public:
    TFCadParcCartao(const forms::ScreenServices& services, SaleDatabases& databases, Clock clock, PlanRequest request,
                    QWidget* parent = nullptr);

    std::optional<PlanOutcome<CardPayment>> outcome() const { return m_outcome; }

    static std::optional<PlanOutcome<CardPayment>> ask(const forms::ScreenServices& services, SaleDatabases& databases,
                                                       const Clock& clock, const PlanRequest& request, QWidget* parent);

protected:
    void generate() override;
    void confirmPlan() override;

private:
    enum class Listing { None, Operators, Accounts };

    data::Connection& lookupSource();
    void operatorEdited(const QString& text);
    void operatorLeft();
    void chooseOperator(const CardOperator& op);
    void accountEdited(const QString& text);
    void accountLeft();
    void chooseAccount(const BankAccount& account);
    void showList(Listing listing);
    void pickFromList(int row);
    int currentRow() const;

    SaleDatabases& m_databases;
    std::optional<CardOperator> m_operator;
    std::optional<BankAccount> m_account;
    QList<CardOperator> m_operators;
    QList<BankAccount> m_accounts;
    Listing m_listing = Listing::None;
    std::optional<PlanOutcome<CardPayment>> m_outcome;

    QLineEdit* m_operatorName;
    QLineEdit* m_cardNumber;
    QLineEdit* m_authorisation;
    QLineEdit* m_accountNumber;
    QPushButton* m_accountList;
    QLineEdit* m_bank;
    QLineEdit* m_agency;
    QTableWidget* m_matches;
};

} // namespace pos
