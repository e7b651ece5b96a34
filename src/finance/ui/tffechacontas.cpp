/*
 * A receivable payment dialog built on SettlementDialog, adding cash and change boxes to row 2 of
 * its entry form. Typing cash recomputes the change against the amount due, and leaving the cash
 * box with less than that clears both boxes and reports an error. Choosing a payment kind, or
 * choosing a bank target, clears both boxes; cash is disabled while the target is a bank. "Ok"
 * builds a SettlementOrder from the dialog's state, shows checkSettlement's problem if there is
 * one, and otherwise hands the order to the settle callback and then calls settled.
 */
#include "finance/ui/tffechacontas.h"

#include "pos/ui/money_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace finance {

using core::Money;

TFFechaContas::TFFechaContas(platform::MessageService& messages, const SettlementProposal& proposal,
                             FindAccounts findAccounts, Settle settle, QWidget* parent)
    : SettlementDialog(
          messages, QStringLiteral("FECHAMENTO DE CONTAS A RECEBER"), QStringLiteral("RECEBIMENTO DE CONTA"),
          {proposal.receivables, proposal.history, proposal.instalment, proposal.instalments, proposal.balance},
          std::move(findAccounts), parent),
      m_settle(std::move(settle))
{
    setObjectName(QStringLiteral("FFechaContas"));
    m_cash = pos::moneyBox("ceDinheiro");
    m_change = pos::moneyBox("ceTroco", true);
    // The change box only displays a value, so it takes no focus.
    m_change->setFocusPolicy(Qt::NoFocus);
    entryForm()->addWidget(new QLabel(QStringLiteral("Dinheiro (R$):")), 2, 0);
    entryForm()->addWidget(m_cash, 2, 1);
    entryForm()->addWidget(new QLabel(QStringLiteral("Troco (R$):")), 2, 2);
    entryForm()->addWidget(m_change, 2, 3);
    connect(m_cash, &QLineEdit::textEdited, this, [this] { cashEdited(); });
    connect(m_cash, &QLineEdit::editingFinished, this, [this] { run([this] { cashLeft(); }); });
    start();
}

void TFFechaContas::paymentKindChosen()
{
    pos::showMoney(m_cash, {});
    pos::showMoney(m_change, {});
}

void TFFechaContas::targetChosen()
{
    if (toBank()) {
        pos::showMoney(m_cash, {});
        pos::showMoney(m_change, {});
    }
    m_cash->setEnabled(!toBank());
}

void TFFechaContas::cashEdited()
{
    // Due is the typed partial amount, or else the whole balance. For example, with a balance of
    // 100, cash of 150 shows 50 change, and cash of 80 shows -20.
    const Money due = partial() ? amount() : summary().balance;
    pos::showMoney(m_change, pos::moneyIn(m_cash) - due);
}

void TFFechaContas::cashLeft()
{
    const Money cash = pos::moneyIn(m_cash);
    // A disabled box (bank target) or zero, empty or negative cash skips the check.
    if (!m_cash->isEnabled() || cash <= Money())
        return;
    // For example, a total settlement with a balance of 100 and cash of 90 is below, so both boxes
    // are cleared and the error is shown.
    const bool below = partial() ? cash < amount() : cash < summary().balance;
    if (!below)
        return;
    pos::showMoney(m_cash, {});
    pos::showMoney(m_change, {});
    messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                    partial() ? QStringLiteral("Valor informado menor que valor a pagar!")
                              : QStringLiteral("Valor informado menor que valor da conta!"));
}

void TFFechaContas::confirm()
{
    SettlementOrder order;
    order.receivables = summary().accounts;
    order.kind = partial() ? SettlementKind::Partial : SettlementKind::Total;
    order.amount = amount();
    order.target = toBank() ? SettlementTarget::BankAccount : SettlementTarget::CashRegister;
    order.account = account();
    // Cash is read even for a bank target, where the box has been cleared and disabled.
    order.cash = pos::moneyIn(m_cash);
    order.history = entryHistory();
    order.notes = entryNotes();
    if (const auto problem = checkSettlement(order)) {
        messages().show(platform::MessageIcon::Warning, QStringLiteral("Atenção"), *problem);
        return;
    }
    // settled is reached only after checkSettlement found no problem and m_settle returned without
    // throwing.
    m_settle(order);
    settled();
}

} // namespace finance
