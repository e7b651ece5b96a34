#pragma once

#include "finance/payables.h"
#include "finance/ui/account_registry_screen.h"

#include <QDate>

#include <functional>

namespace finance {

// The payable registry (CAP): a supplier chosen through the supplier search,
// the account's document, value, due date and instalments and notes.
// "Salvar" registers through finance::Payables (a new account with several
// instalments is split at once) and changes only open accounts; the charged
// value of an instalment follows the value and the count as they are left.
// "Parcelamento" hands the account being inserted to the instalment plan.
class TFCadCAP final : public AccountRegistryScreen {
    Q_OBJECT
public:
    // The instalment plan over an account; true when it registered the instalments.
    using OpenPlan = std::function<bool(const PayablePlanTerms& account, QWidget* parent)>;

    // payables: a dataset of CAP, owned by the screen, showing what `registry` writes.
    TFCadCAP(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> payables, Payables& registry,
             OpenPlan openPlan, Today today = {}, QWidget* parent = nullptr);

protected:
    void rowStarted() override;
    std::optional<Refusal> validateRow() override;
    void writeRow() override;
    void removeRow() override;

private:
    PayableInput typedInput() const;
    void findSupplier();
    void planInstalments();

    Payables& m_registry;
    OpenPlan m_openPlan;
};

} // namespace finance
