#pragma once

#include "finance/payables.h"
#include "forms/register_screen.h"

#include <QDate>

#include <functional>

namespace finance {

// The payable registry (CAP): a supplier chosen through the supplier search,
// the account's document, value, due date and instalments and notes.
// "Salvar" registers through finance::Payables (a new account with several
// instalments is split at once) and changes only open accounts; the charged
// value of an instalment follows the value and the count as they are left.
// "Parcelamento" hands the account being inserted to the instalment plan.
class TFCadCAP final : public forms::RegisterScreen {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;
    // The instalment plan over an account; true when it registered the instalments.
    using OpenPlan = std::function<bool(const PayablePlanTerms& account, QWidget* parent)>;

    // payables: a dataset of CAP, owned by the screen, showing what `registry` writes.
    TFCadCAP(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> payables, Payables& registry,
             OpenPlan openPlan, Today today = {}, QWidget* parent = nullptr);

protected:
    void rowStarted() override;
    std::optional<Refusal> validateRow() override;
    void writeRow() override;
    void rowSaved() override;
    void removeRow() override;
    bool isFieldEditable(const forms::Field& field, data::Dataset::State state) const override;
    void controlsUpdated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrangeFields();
    PayableInput typedInput() const;
    void findSupplier();
    void recomputeCharged();
    void planInstalments();
    void showAccount(qint64 key);

    Payables& m_registry;
    OpenPlan m_openPlan;
    Today m_today;
    bool m_split = false; // the last save split the account
};

} // namespace finance
