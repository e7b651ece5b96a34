/*
 * Credit-instalment screen: generate requires a customer code and builds the plan from the base
 * screen's terms, and confirmPlan stores that plan with its receipt lines as the outcome ask
 * returns.
 */
#include "pos/ui/tfcadparcvenda.h"

#include "platform/operation_error.h"
#include "pos/receipt_payment_lines.h"

#include <QLineEdit>

namespace pos {

TFCadParcVenda::TFCadParcVenda(const forms::ScreenServices& services, Clock clock, PlanRequest request, QWidget* parent)
    : InstalmentScreen(services, std::move(clock), std::move(request), parent)
{
    setObjectName(QStringLiteral("FCadParcVenda"));
    setTitle(QStringLiteral("PAGAMENTO A PRAZO"));
}

std::optional<PlanOutcome<PaymentPlan>> TFCadParcVenda::ask(const forms::ScreenServices& services, const Clock& clock,
                                                            const PlanRequest& request, QWidget* parent)
{
    // ask gives nothing if the dialog closes before confirmPlan has run.
    TFCadParcVenda screen(services, clock, request, parent);
    screen.exec();
    return screen.outcome();
}

void TFCadParcVenda::generate()
{
    // A code of 0 or below means no customer, and receivables need one.
    if (request().customerCode <= 0)
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Nenhum cliente foi informado!"));
    const PaymentPlan plan = PaymentPlan::generate(terms());
    messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Parcelamento efetuado com sucesso!"));
    generated(plan);
}

void TFCadParcVenda::confirmPlan()
{
    // Dereferences plan(), so it relies on generate having produced one.
    m_outcome =
        PlanOutcome<PaymentPlan>{*plan(), receipt::creditPlanLines(*plan(), request().kind, request().customerName)};
}

} // namespace pos
