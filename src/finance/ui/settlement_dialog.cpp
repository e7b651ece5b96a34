/*
 * Builds the payment dialog shared by the receivable and payable screens. It has a read-only
 * account panel filled from the SettlementSummary, a panel choosing whole or partial payment and
 * cash register or bank, the bank account picker, and the entry's history and notes. A change of
 * either combo first applies the shared rule (the amount field, or whether the picker is active)
 * and then calls the derived dialog's paymentKindChosen or targetChosen hook. The derived
 * constructor calls start() so these rules also cover the initial state. settled() is the only
 * place that sets paid() and closes the dialog with accept().
 */
#include "finance/ui/settlement_dialog.h"

#include "pos/ui/money_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

namespace {

using core::Money;

// Makes a display-only field under the given object name; NoFocus keeps keyboard tabbing from
// stopping on it.
QLineEdit* readOnly(const char* objectName, const QString& text = {})
{
    auto* field = new QLineEdit(text);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

SettlementDialog::SettlementDialog(platform::MessageService& messages, const QString& title,
                                   const QString& entryHistory, SettlementSummary summary,
                                   BankAccountPicker::FindAccounts findAccounts, QWidget* parent)
    : ScreenShell(messages, parent), m_summary(std::move(summary))
{
    setTitle(title);

    auto* account = new QGroupBox;
    auto* accountForm = new QGridLayout(account);
    // With one account the panel shows its code, instalment and history. With several,
    // placeholders appear, the instalment fields stay empty and the balance is the total of the
    // selection. value(0) gives 0 on an empty list instead of failing.
    const bool one = !several();
    accountForm->addWidget(new QLabel(QStringLiteral("Cód. da Conta:")), 0, 0);
    accountForm->addWidget(
        readOnly("edCodConta", one ? QString::number(m_summary.accounts.value(0)) : QStringLiteral("<Várias>")), 0, 1);
    accountForm->addWidget(new QLabel(QStringLiteral("Parcela:")), 0, 2);
    accountForm->addWidget(readOnly("edParcela", one ? QString::number(m_summary.instalment) : QString()), 0, 3);
    accountForm->addWidget(new QLabel(QStringLiteral("de")), 0, 4);
    accountForm->addWidget(readOnly("edTotParcelas", one ? QString::number(m_summary.instalments) : QString()), 0, 5);
    accountForm->addWidget(new QLabel(QStringLiteral("Histórico da Conta:")), 1, 0);
    accountForm->addWidget(readOnly("edHistConta", one ? m_summary.history : QStringLiteral("<Vários>")), 1, 1, 1, 5);
    accountForm->addWidget(new QLabel(QStringLiteral("Saldo Devedor (R$):")), 2, 0);
    QLineEdit* balance = pos::moneyBox("ceSaldoDevedor", true);
    // Like the read-only fields, the balance box is skipped by tabbing.
    balance->setFocusPolicy(Qt::NoFocus);
    pos::showMoney(balance, m_summary.balance);
    accountForm->addWidget(balance, 2, 1);
    body()->addWidget(account);

    auto* payment = new QGroupBox;
    auto* paymentForm = new QGridLayout(payment);
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cbPagamento"));
    m_kind->addItems({QStringLiteral("0-Total"), QStringLiteral("1-Parcial")});
    // Partial payment is offered only for a single account. With several accounts the combo is
    // locked on index 0, "0-Total".
    m_kind->setEnabled(one);
    m_amount = pos::moneyBox("ceValorPagar");
    m_target = new QComboBox;
    m_target->setObjectName(QStringLiteral("cbLancamento"));
    m_target->addItems({QStringLiteral("0-No Caixa"), QStringLiteral("1-Em Conta Bancária")});
    paymentForm->addWidget(new QLabel(QStringLiteral("Pagamento:")), 0, 0);
    paymentForm->addWidget(m_kind, 0, 1);
    paymentForm->addWidget(new QLabel(QStringLiteral("Valor a Pagar (R$):")), 0, 2);
    paymentForm->addWidget(m_amount, 0, 3);
    paymentForm->addWidget(new QLabel(QStringLiteral("Efetuar Lançamento:")), 1, 0);
    paymentForm->addWidget(m_target, 1, 1);
    body()->addWidget(payment);

    // The picker gets a callback that routes its work through this shell's run(), the same way the
    // amount check below is run.
    m_bank = new BankAccountPicker(std::move(findAccounts), [this](const std::function<void()>& f) { run(f); });
    body()->addWidget(m_bank);

    auto* entry = new QGroupBox;
    m_entryForm = new QGridLayout(entry);
    m_history = new QLineEdit(entryHistory);
    m_history->setObjectName(QStringLiteral("edHistorico"));
    m_history->setMaxLength(255);
    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("edObs"));
    m_notes->setMaxLength(255);
    // Rows 0-1 and 3-4 are filled here, and row 2 is left empty.
    m_entryForm->addWidget(new QLabel(QStringLiteral("Histórico para Lançamento do Caixa/Conta Bancária:")), 0, 0, 1,
                           4);
    m_entryForm->addWidget(m_history, 1, 0, 1, 4);
    m_entryForm->addWidget(new QLabel(QStringLiteral("Observação Para Lançamento do Caixa/Conta Bancária:")), 3, 0, 1,
                           4);
    m_entryForm->addWidget(m_notes, 4, 0, 1, 4);
    body()->addWidget(entry);

    buttonRow()->addStretch();
    addButton(QStringLiteral("Ok"), "btOk", [this] { confirm(); });

    // The connections are made only after addItems, so filling the combos does not fire the rules
    // during construction. The virtual hooks would not reach derived overrides from a base
    // constructor anyway.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { kindChosen(); });
    connect(m_target, &QComboBox::currentIndexChanged, this, [this] { targetSwitched(); });
    // The amount check runs when editing finishes, on Enter or when focus leaves the field.
    connect(m_amount, &QLineEdit::editingFinished, this, [this] { run([this] { amountLeft(); }); });
    setMinimumWidth(560);
}

// Applies both rules to the initial indexes ("0-Total", "0-No Caixa"). The amount is set to the
// full balance and locked, the picker is set inactive, and the derived hooks run once each.
void SettlementDialog::start()
{
    kindChosen();
    targetSwitched();
}

// These indexes follow the item order above: 1 is "1-Parcial" and 1 is "1-Em Conta Bancária".
bool SettlementDialog::partial() const { return m_kind->currentIndex() == 1; }
bool SettlementDialog::toBank() const { return m_target->currentIndex() == 1; }
Money SettlementDialog::amount() const { return pos::moneyIn(m_amount); }
QString SettlementDialog::entryHistory() const { return m_history->text(); }
QString SettlementDialog::entryNotes() const { return m_notes->text(); }

std::optional<qint64> SettlementDialog::account() const
{
    // Empty when the picker holds no account; otherwise the id of the chosen account.
    return m_bank->account() ? std::optional<qint64>(m_bank->account()->id) : std::nullopt;
}

void SettlementDialog::kindChosen()
{
    // "Total" fills in the whole balance and locks the field; "Parcial" resets it to zero and
    // unlocks it. For a balance of 350.00, "Total" shows 350.00, and switching to "Parcial" shows
    // 0 until the user types an amount.
    pos::showMoney(m_amount, partial() ? Money() : m_summary.balance);
    m_amount->setEnabled(partial());
    paymentKindChosen();
}

void SettlementDialog::targetSwitched()
{
    m_bank->setActive(toBank());
    targetChosen();
}

void SettlementDialog::amountLeft()
{
    const Money value = pos::moneyIn(m_amount);
    // Only warns. An amount of 400.00 against a balance of 350.00 shows the error, but the value
    // stays in the field. Zero, or any amount up to the balance, passes silently.
    if (value > Money() && value > m_summary.balance)
        messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Valor informado maior que saldo devedor!"));
}

void SettlementDialog::settled()
{
    // The flag is set before accept(), so a caller that reads paid() once the dialog has closed
    // sees true.
    m_paid = true;
    messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Pagamento efetuado com sucesso!"));
    accept();
}

} // namespace finance
