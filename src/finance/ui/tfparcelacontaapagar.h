#pragma once

#include "finance/payable_plan.h"
#include "forms/screen_shell.h"

#include <QDate>

#include <functional>
#include <optional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace finance {

// "PARCELAMENTO DE CONTAS A PAGAR": an account (an order's received total,
// or what the payable registry typed) divided into instalments from the
// issue date, with a surcharge by percentage or value. "Gerar Parcelas"
// prepares them on this screen alone, "Excluir Parcela" and "Alterar Data"
// edit them, "Confirmar" registers them all at once and "Finalizar" closes.
class TFParcelaContaAPagar final : public forms::ScreenShell {
    Q_OBJECT
public:
    struct Needs {
        // Registers the plan's instalments as payables.
        std::function<void(const PayablePlan&)> confirm;
        // The date picker; nothing when it was left without a date.
        std::function<std::optional<QDate>(QWidget* parent)> pickDate;
        std::function<QDateTime()> now;
    };

    // account: the supplier, document, history and the instalment value
    // taken as the account's value.
    TFParcelaContaAPagar(platform::MessageService& messages, const PayablePlanTerms& account, Needs needs,
                         QWidget* parent = nullptr);

    bool confirmed() const { return m_confirmed; }
    QTableWidget* instalmentGrid() const { return m_grid; }

private:
    void surchargePercentLeft();
    void surchargeValueLeft();
    void countChanged();
    void showAmounts(const PlanAmounts& amounts);
    void generate();
    void removeInstalment();
    void changeDate();
    void confirm();
    void showInstalments();
    void enableEditing(bool enabled);

    PayablePlanTerms m_account;
    Needs m_needs;
    PayablePlan m_plan;
    PlanAmounts m_amounts;
    bool m_confirmed = false;

    QLineEdit* m_history;
    QLineEdit* m_percent;
    QLineEdit* m_surcharge;
    QLineEdit* m_charged;
    QLineEdit* m_instalment;
    QDateEdit* m_issue;
    QSpinBox* m_count;
    QSpinBox* m_firstDays;
    QSpinBox* m_interval;
    QTableWidget* m_grid;
    QPushButton* m_generate;
    QPushButton* m_remove;
    QPushButton* m_changeDate;
    QPushButton* m_confirm;
};

} // namespace finance
