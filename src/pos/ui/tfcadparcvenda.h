#pragma once

#include "pos/ui/instalment_screen.h"

namespace pos {

// "PAGAMENTO A PRAZO": the credit part of a sale in instalments, receivables
// "VENDA CREDIÁRIO" of the customer once the sale is recorded.
class TFCadParcVenda final : public InstalmentScreen {
    Q_OBJECT
public:
    TFCadParcVenda(const forms::ScreenServices& services, Clock clock, PlanRequest request, QWidget* parent = nullptr);

    // Nothing until the operator pressed "Ok".
    std::optional<PlanOutcome<PaymentPlan>> outcome() const { return m_outcome; }

    // Shows the screen modally and gives what the operator finished.
    static std::optional<PlanOutcome<PaymentPlan>> ask(const forms::ScreenServices& services, const Clock& clock,
                                                       const PlanRequest& request, QWidget* parent);

protected:
    void generate() override;
    void confirmPlan() override;

private:
    std::optional<PlanOutcome<PaymentPlan>> m_outcome;
};

} // namespace pos
