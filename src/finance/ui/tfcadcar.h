#pragma once

#include "finance/receivables.h"
#include "finance/ui/account_registry_screen.h"
#include "pos/sale_payment.h"

#include <QDate>

#include <functional>

class QLineEdit;
class QTableWidget;

namespace finance {

// The receivable registry (CAR): a customer chosen through the customer
// search, the account's document, value, due date and instalments, notes and
// the card operator picked from a list as its name is typed. "Salvar"
// registers through finance::Receivables (a new account with several
// instalments is split at once) and changes only open accounts; the charged
// value of an instalment follows the value and the count as they are left.
class TFCadCAR final : public AccountRegistryScreen {
    Q_OBJECT
public:
    // receivables: a dataset of CAR, owned by the screen, showing what
    // `registry` writes.
    TFCadCAR(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> receivables, Receivables& registry,
             Today today = {}, QWidget* parent = nullptr);

    // The card operators matching the name typed ("Cartão", "% Adm.").
    QTableWidget* operatorList() const { return m_operatorList; }

protected:
    void rowStarted() override;
    std::optional<Refusal> validateRow() override;
    void writeRow() override;
    void removeRow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReceivableInput typedInput() const;
    void findCustomer();
    void operatorEdited(const QString& text);
    void operatorLeft();
    void chooseOperator(const pos::CardOperator& op);
    void hideOperators();

    Receivables& m_registry;
    QLineEdit* m_operator;
    QTableWidget* m_operatorList;
    QList<pos::CardOperator> m_operators;
    bool m_operatorTyped = false; // typed into since the row was loaded
    bool m_leaving = false;       // a message of the operator field is up
};

} // namespace finance
