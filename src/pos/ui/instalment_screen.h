#pragma once

#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "pos/payment_plan.h"
#include "pos/ui/plan_request.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pos {

// What the two instalment screens share: the amount handed over, its
// surcharge, the count, first due date and interval of the instalments, the
// list of generated instalments with their corrections, and "Gerar Parcelas",
// "Ok" and "Encerrar". The plan stays in memory until finishing records the
// sale. The screen is left only by "Encerrar".
class InstalmentScreen : public forms::ScreenShell {
    Q_OBJECT
public:
    // Set once the operator pressed "Ok".
    bool confirmed() const { return m_confirmed; }

public Q_SLOTS:
    void reject() override;

protected:
    using Clock = std::function<QDateTime()>;

    InstalmentScreen(const forms::ScreenServices& services, Clock clock, PlanRequest request, QWidget* parent);

    const PlanRequest& request() const { return m_request; }
    QDate today() const { return m_clock().date(); }
    // Where a screen puts its own fields, above the amounts.
    QGridLayout* ownFields() const { return m_ownFields; }
    QPushButton* generateButton() const { return m_generate; }
    // The terms as typed, for the amount handed over.
    PaymentPlan::Terms terms() const;
    // Count, first due date and interval open for typing or not.
    void setTermsEnabled(bool enabled);
    void setFirstDue(const QDate& date);
    void clearFirstDue();

    // Shows a generated plan; its instalments may be corrected or not.
    void generated(const PaymentPlan& plan, bool correctable = true);
    const std::optional<PaymentPlan>& plan() const { return m_plan; }

    // Leaves without a plan, so the operator can give the customer first.
    void leaveForCustomer() { QDialog::reject(); }

    virtual void generate() = 0;
    // Receipt lines and notes of the plan once "Ok" was pressed.
    virtual void confirmPlan() = 0;

    QLineEdit* m_code;
    QLineEdit* m_name;

private:
    void surchargePercentLeft();
    void surchargeValueLeft();
    void countLeft();
    void showTotals();
    void showInstalments();
    void editSelected();
    void saveCorrection();
    void removeSelected();
    void confirm();

    Clock m_clock;
    PlanRequest m_request;
    std::optional<PaymentPlan> m_plan;
    bool m_confirmed = false;
    int m_editing = 0; // the instalment being corrected

    QGridLayout* m_ownFields;
    QLineEdit* m_subtotal;
    QLineEdit* m_surchargePercent;
    QLineEdit* m_surchargeValue;
    QLineEdit* m_total;
    QLineEdit* m_instalmentValue;
    QLineEdit* m_count;
    QLineEdit* m_firstDue;
    QLineEdit* m_interval;
    QTableWidget* m_list;
    QPushButton* m_remove;
    QPushButton* m_edit;
    QPushButton* m_save;
    QPushButton* m_cancelEdit;
    QPushButton* m_generate;
    QPushButton* m_ok;
    QPushButton* m_finish;
};

} // namespace pos
