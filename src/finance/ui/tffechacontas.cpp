#include "finance/ui/tffechacontas.h"

#include "pos/ui/money_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace finance {

namespace {

using core::Money;

QLineEdit* readOnly(const char* objectName, const QString& text = {})
{
    auto* field = new QLineEdit(text);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

TFFechaContas::TFFechaContas(platform::MessageService& messages, SettlementProposal proposal, FindAccounts findAccounts,
                             Settle settle, QWidget* parent)
    : ScreenShell(messages, parent)
    , m_proposal(std::move(proposal))
    , m_findAccounts(std::move(findAccounts))
    , m_settle(std::move(settle))
{
    setObjectName(QStringLiteral("FFechaContas"));
    setTitle(QStringLiteral("FECHAMENTO DE CONTAS A RECEBER"));

    auto* account = new QGroupBox;
    auto* accountForm = new QGridLayout(account);
    const bool one = !several();
    accountForm->addWidget(new QLabel(QStringLiteral("Cód. da Conta:")), 0, 0);
    accountForm->addWidget(readOnly("edCodConta", one ? QString::number(m_proposal.receivables.value(0))
                                                      : QStringLiteral("<Várias>")),
                           0, 1);
    accountForm->addWidget(new QLabel(QStringLiteral("Parcela:")), 0, 2);
    accountForm->addWidget(readOnly("edParcela", one ? QString::number(m_proposal.instalment) : QString()), 0, 3);
    accountForm->addWidget(new QLabel(QStringLiteral("de")), 0, 4);
    accountForm->addWidget(readOnly("edTotParcelas", one ? QString::number(m_proposal.instalments) : QString()), 0, 5);
    accountForm->addWidget(new QLabel(QStringLiteral("Histórico da Conta:")), 1, 0);
    accountForm->addWidget(readOnly("edHistConta", one ? m_proposal.history : QStringLiteral("<Vários>")), 1, 1, 1, 5);
    accountForm->addWidget(new QLabel(QStringLiteral("Saldo Devedor (R$):")), 2, 0);
    QLineEdit* balance = pos::moneyBox("ceSaldoDevedor", true);
    balance->setFocusPolicy(Qt::NoFocus);
    pos::showMoney(balance, m_proposal.balance);
    accountForm->addWidget(balance, 2, 1);
    body()->addWidget(account);

    auto* payment = new QGroupBox;
    auto* paymentForm = new QGridLayout(payment);
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cbPagamento"));
    m_kind->addItems({QStringLiteral("0-Total"), QStringLiteral("1-Parcial")});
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

    m_bank = new QGroupBox(QStringLiteral("CONTA BANCÁRIA"));
    m_bank->setObjectName(QStringLiteral("gbContaBancaria"));
    auto* bankForm = new QGridLayout(m_bank);
    m_accountNumber = new QLineEdit;
    m_accountNumber->setObjectName(QStringLiteral("edNrConta"));
    m_accountNumber->setMaxLength(25);
    m_bankName = readOnly("edBanco");
    m_agency = readOnly("edAgencia");
    bankForm->addWidget(new QLabel(QStringLiteral("Nº da Conta:")), 0, 0);
    bankForm->addWidget(m_accountNumber, 0, 1);
    bankForm->addWidget(new QLabel(QStringLiteral("Banco:")), 0, 2);
    bankForm->addWidget(m_bankName, 0, 3);
    bankForm->addWidget(new QLabel(QStringLiteral("Agência:")), 0, 4);
    bankForm->addWidget(m_agency, 0, 5);
    m_accountList = new QTableWidget(0, 3);
    m_accountList->setObjectName(QStringLiteral("dbgContas"));
    m_accountList->setHorizontalHeaderLabels({QStringLiteral("Nº da Conta"), QStringLiteral("Banco"), QStringLiteral("Agência")});
    m_accountList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_accountList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_accountList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_accountList->setFocusPolicy(Qt::NoFocus);
    m_accountList->verticalHeader()->setVisible(false);
    m_accountList->horizontalHeader()->setStretchLastSection(true);
    m_accountList->setMaximumHeight(110);
    m_accountList->hide();
    bankForm->addWidget(m_accountList, 1, 0, 1, 6);
    body()->addWidget(m_bank);

    auto* entry = new QGroupBox;
    auto* entryForm = new QGridLayout(entry);
    m_history = new QLineEdit(QStringLiteral("RECEBIMENTO DE CONTA"));
    m_history->setObjectName(QStringLiteral("edHistorico"));
    m_history->setMaxLength(255);
    m_cash = pos::moneyBox("ceDinheiro");
    m_change = pos::moneyBox("ceTroco", true);
    m_change->setFocusPolicy(Qt::NoFocus);
    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("edObs"));
    m_notes->setMaxLength(255);
    entryForm->addWidget(new QLabel(QStringLiteral("Histórico para Lançamento do Caixa/Conta Bancária:")), 0, 0, 1, 4);
    entryForm->addWidget(m_history, 1, 0, 1, 4);
    entryForm->addWidget(new QLabel(QStringLiteral("Dinheiro (R$):")), 2, 0);
    entryForm->addWidget(m_cash, 2, 1);
    entryForm->addWidget(new QLabel(QStringLiteral("Troco (R$):")), 2, 2);
    entryForm->addWidget(m_change, 2, 3);
    entryForm->addWidget(new QLabel(QStringLiteral("Observação Para Lançamento do Caixa/Conta Bancária:")), 3, 0, 1, 4);
    entryForm->addWidget(m_notes, 4, 0, 1, 4);
    body()->addWidget(entry);

    buttonRow()->addStretch();
    addButton(QStringLiteral("Ok"), "btOk", [this] { confirm(); });

    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { kindChosen(); });
    connect(m_target, &QComboBox::currentIndexChanged, this, [this] { targetChosen(); });
    connect(m_amount, &QLineEdit::editingFinished, this, [this] { run([this] { amountLeft(); }); });
    connect(m_cash, &QLineEdit::textEdited, this, [this] { cashEdited(); });
    connect(m_cash, &QLineEdit::editingFinished, this, [this] { run([this] { cashLeft(); }); });
    connect(m_accountNumber, &QLineEdit::textEdited, this, [this](const QString& t) { run([this, t] { accountEdited(t); }); });
    connect(m_accountNumber, &QLineEdit::editingFinished, this, [this] { takeAccount(m_accountList->currentRow()); });
    connect(m_accountList, &QTableWidget::cellClicked, this, [this](int row) { takeAccount(row); });
    m_accountNumber->installEventFilter(this);
    kindChosen();
    targetChosen();
    setMinimumWidth(560);
}

bool TFFechaContas::partial() const { return m_kind->currentIndex() == 1; }
bool TFFechaContas::toBank() const { return m_target->currentIndex() == 1; }

void TFFechaContas::kindChosen()
{
    pos::showMoney(m_amount, partial() ? Money() : m_proposal.balance);
    m_amount->setEnabled(partial());
    pos::showMoney(m_cash, {});
    pos::showMoney(m_change, {});
}

void TFFechaContas::targetChosen()
{
    const bool bank = toBank();
    if (!bank) {
        m_account.reset();
        for (QLineEdit* f : {m_accountNumber, m_bankName, m_agency})
            f->clear();
        m_accountList->hide();
    } else {
        pos::showMoney(m_cash, {});
        pos::showMoney(m_change, {});
    }
    m_accountNumber->setEnabled(bank);
    m_cash->setEnabled(!bank);
}

void TFFechaContas::amountLeft()
{
    const Money amount = pos::moneyIn(m_amount);
    if (amount > Money() && amount > m_proposal.balance)
        messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Valor informado maior que saldo devedor!"));
}

void TFFechaContas::cashEdited()
{
    const Money due = partial() ? pos::moneyIn(m_amount) : m_proposal.balance;
    pos::showMoney(m_change, pos::moneyIn(m_cash) - due);
}

void TFFechaContas::cashLeft()
{
    const Money cash = pos::moneyIn(m_cash);
    if (!m_cash->isEnabled() || cash <= Money())
        return;
    const bool below = partial() ? cash < pos::moneyIn(m_amount) : cash < m_proposal.balance;
    if (!below)
        return;
    pos::showMoney(m_cash, {});
    pos::showMoney(m_change, {});
    messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                    partial() ? QStringLiteral("Valor informado menor que valor a pagar!")
                              : QStringLiteral("Valor informado menor que valor da conta!"));
}

void TFFechaContas::accountEdited(const QString& text)
{
    m_account.reset();
    m_accounts = text.isEmpty() ? QList<pos::BankAccount>() : m_findAccounts(text);
    m_accountList->setRowCount(int(m_accounts.size()));
    for (int r = 0; r < m_accounts.size(); ++r) {
        const QString cells[] = {m_accounts[r].number, m_accounts[r].bank, m_accounts[r].agency};
        for (int c = 0; c < 3; ++c)
            m_accountList->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_accountList->setVisible(!m_accounts.isEmpty());
    if (!m_accounts.isEmpty())
        m_accountList->selectRow(0);
}

void TFFechaContas::moveInAccounts(int step)
{
    if (m_accounts.isEmpty())
        return;
    const int row = qBound(0, m_accountList->currentRow() + step, int(m_accounts.size()) - 1);
    m_accountList->selectRow(row);
    const pos::BankAccount& a = m_accounts[row];
    m_account = a;
    m_bankName->setText(a.bank);
    m_agency->setText(a.agency);
}

void TFFechaContas::takeAccount(int row)
{
    if (row >= 0 && row < m_accounts.size() && !m_accountNumber->text().isEmpty()) {
        m_account = m_accounts[row];
        m_accountNumber->setText(m_account->number);
        m_bankName->setText(m_account->bank);
        m_agency->setText(m_account->agency);
    }
    m_accountList->hide();
}

bool TFFechaContas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_accountNumber && event->type() == QEvent::KeyPress && !m_accountNumber->text().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Left) {
            moveInAccounts(key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1);
            return true;
        }
    }
    return ScreenShell::eventFilter(watched, event);
}

void TFFechaContas::confirm()
{
    SettlementOrder order;
    order.receivables = m_proposal.receivables;
    order.kind = partial() ? SettlementKind::Partial : SettlementKind::Total;
    order.amount = pos::moneyIn(m_amount);
    order.target = toBank() ? SettlementTarget::BankAccount : SettlementTarget::CashRegister;
    if (m_account)
        order.account = m_account->id;
    order.cash = pos::moneyIn(m_cash);
    order.history = m_history->text();
    order.notes = m_notes->text();
    if (const auto problem = checkSettlement(order)) {
        messages().show(platform::MessageIcon::Warning, QStringLiteral("Atenção"), *problem);
        return;
    }
    m_settle(order);
    m_paid = true;
    messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Pagamento efetuado com sucesso!"));
    accept();
}

} // namespace finance
