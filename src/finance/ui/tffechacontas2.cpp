/*
 * A payable payment dialog on SettlementDialog with its own titles: "Ok" builds a PaymentOrder
 * from the dialog's choices, shows checkPayment's problem if there is one, and otherwise passes
 * the order to the pay callback and then calls settled.
 */
#include "finance/ui/tffechacontas2.h"

namespace finance {

TFFechaContas2::TFFechaContas2(platform::MessageService& messages, const SettlementSummary& payables,
                               FindAccounts findAccounts, Pay pay, QWidget* parent)
    : SettlementDialog(messages, QStringLiteral("FECHAMENTO DE CONTAS A PAGAR"), QStringLiteral("PAGAMENTO DE CONTA"),
                       payables, std::move(findAccounts), parent),
      m_pay(std::move(pay))
{
    setObjectName(QStringLiteral("FFechaContas2"));
    start();
}

void TFFechaContas2::confirm()
{
    // Unlike the receivable dialog, this order carries no cash amount and no change.
    PaymentOrder order;
    order.payables = summary().accounts;
    order.kind = partial() ? SettlementKind::Partial : SettlementKind::Total;
    order.amount = amount();
    order.target = toBank() ? SettlementTarget::BankAccount : SettlementTarget::CashRegister;
    order.account = account();
    order.history = entryHistory();
    order.notes = entryNotes();
    if (const auto problem = checkPayment(order)) {
        messages().show(platform::MessageIcon::Warning, QStringLiteral("Atenção"), *problem);
        return;
    }
    // Pay runs only after checkPayment found no problem; if it throws, settled is not reached.
    m_pay(order);
    settled();
}

} // namespace finance
