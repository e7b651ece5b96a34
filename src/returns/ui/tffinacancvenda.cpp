/*
 * Confirms a sale cancellation and collects how to refund the customer. The cash and bank groups
 * start ticked when their preset amount is above zero. The bank account comes from a list loaded
 * through m_listAccounts on request and picked with chooseAccount. confirm copies the stored
 * order, adds the ticked refunds and the restock choice, passes it to m_cancel, and marks the
 * dialog as cancelled before accepting it.
 */
#include "returns/ui/tffinacancvenda.h"

#include "pos/ui/money_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace returns {

namespace {

// Default history text for both refund entries, which the user can edit.
const QString RefundHistory = QStringLiteral("CANCELAMENTO DE VENDA");

QLineEdit* historyField(const char* objectName)
{
    auto* field = new QLineEdit(RefundHistory);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setMaxLength(255);
    return field;
}

// A checkable group whose ticked state decides in confirm whether that refund goes into the order.
QGroupBox* refundGroup(const QString& title, const char* objectName, bool ticked)
{
    auto* group = new QGroupBox(title);
    group->setObjectName(QString::fromLatin1(objectName));
    group->setCheckable(true);
    group->setChecked(ticked);
    return group;
}

} // namespace

TfFinaCancVenda::TfFinaCancVenda(platform::MessageService& messages, const RefundPresets& presets,
                                 CancellationOrder order, ListAccounts listAccounts, Cancel cancel, QWidget* parent)
    : ScreenShell(messages, parent), m_order(std::move(order)), m_listAccounts(std::move(listAccounts)),
      m_cancel(std::move(cancel))
{
    setObjectName(QStringLiteral("fFinaCancVenda"));
    setTitle(QStringLiteral("CONFIRMAR CANCELAMENTO DE VENDA"));

    auto* refunds = new QGroupBox(QStringLiteral("ESTORNAR PAGAMENTOS JÁ REALIZADOS PELO CLIENTE"));
    auto* refundsLayout = new QVBoxLayout(refunds);

    // Ticked only when the preset cash refund is above zero. The same rule applies to the bank
    // group.
    m_cashGroup =
        refundGroup(QStringLiteral("Registrar uma saída no CAIXA."), "gbSaidaCaixa", presets.cash > core::Money());
    auto* cashForm = new QFormLayout(m_cashGroup);
    m_cashHistory = historyField("edHistCaixa");
    m_cashValue = pos::moneyBox("ceValorCaixa");
    pos::showMoney(m_cashValue, presets.cash);
    cashForm->addRow(QStringLiteral("Histórico:"), m_cashHistory);
    cashForm->addRow(QStringLiteral("Valor:"), m_cashValue);
    refundsLayout->addWidget(m_cashGroup);

    m_bankGroup = refundGroup(QStringLiteral("Registrar uma saída em CONTA BANCÁRIA."), "gbSaidaConta",
                              presets.bank > core::Money());
    auto* bankForm = new QFormLayout(m_bankGroup);
    m_bankHistory = historyField("edHistConta");
    m_bankAccount = new QLineEdit;
    m_bankAccount->setObjectName(QStringLiteral("edConta"));
    // Read-only, so the text only ever comes from chooseAccount.
    m_bankAccount->setReadOnly(true);
    m_pickAccount = makeButton(QStringLiteral("Selecionar Conta Bancária"), "btSelConta");
    m_pickAccount->setMinimumWidth(m_pickAccount->fontMetrics().horizontalAdvance(m_pickAccount->text()) + 24);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(m_bankAccount, 1);
    accountRow->addWidget(m_pickAccount);
    m_accountList = new QTableWidget(0, 3);
    m_accountList->setObjectName(QStringLiteral("dbgContas"));
    m_accountList->setHorizontalHeaderLabels(
        {QStringLiteral("Nº da Conta"), QStringLiteral("Agência"), QStringLiteral("Banco")});
    m_accountList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_accountList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_accountList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_accountList->verticalHeader()->setVisible(false);
    m_accountList->horizontalHeader()->setStretchLastSection(true);
    m_accountList->setMaximumHeight(120);
    // Hidden until showAccounts loads it, and hidden again once an account is chosen.
    m_accountList->hide();
    m_bankValue = pos::moneyBox("ceValorConta");
    pos::showMoney(m_bankValue, presets.bank);
    bankForm->addRow(QStringLiteral("Histórico:"), m_bankHistory);
    bankForm->addRow(QStringLiteral("Conta:"), accountRow);
    bankForm->addRow(m_accountList);
    bankForm->addRow(QStringLiteral("Valor:"), m_bankValue);
    refundsLayout->addWidget(m_bankGroup);
    body()->addWidget(refunds);

    auto* others = new QGroupBox(QStringLiteral("OUTRAS OPERAÇÕES"));
    auto* othersLayout = new QVBoxLayout(others);
    m_restock = new QCheckBox(QStringLiteral("Atualizar o estoque dos produtos desta venda"));
    m_restock->setObjectName(QStringLiteral("chkAtualizaEstoque"));
    m_restock->setChecked(true);
    othersLayout->addWidget(m_restock);
    body()->addWidget(others);

    buttonRow()->addStretch();
    QPushButton* confirmButton = addButton(QStringLiteral("CONFIRMAR"), "btConfirmar", [this] { confirm(); });
    confirmButton->setMinimumWidth(confirmButton->fontMetrics().horizontalAdvance(confirmButton->text()) + 40);
    connect(m_pickAccount, &QPushButton::clicked, this, [this] { run([this] { showAccounts(); }); });
    // Double-click and keyboard activation both pick the row's account.
    connect(m_accountList, &QTableWidget::cellDoubleClicked, this, [this](int row) { chooseAccount(row); });
    connect(m_accountList, &QTableWidget::cellActivated, this, [this](int row) { chooseAccount(row); });
    setMinimumWidth(520);
}

// Reloads the accounts on every click, so the list reflects the current accounts. The first row is
// preselected when any exist.
void TfFinaCancVenda::showAccounts()
{
    m_accounts = m_listAccounts();
    m_accountList->setRowCount(int(m_accounts.size()));
    for (int r = 0; r < m_accounts.size(); ++r) {
        const pos::BankAccount& a = m_accounts[r];
        const QString cells[] = {a.number, a.agency, a.bank};
        for (int c = 0; c < 3; ++c)
            m_accountList->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_accountList->show();
    m_accountList->setFocus();
    if (!m_accounts.isEmpty())
        m_accountList->selectRow(0);
}

void TfFinaCancVenda::chooseAccount(int row)
{
    // Rows outside the loaded list are ignored, and the previous choice is kept.
    if (row < 0 || row >= m_accounts.size())
        return;
    m_account = m_accounts[row];
    // Shows the account as number, then "->", then the bank.
    m_bankAccount->setText(m_account->number + QStringLiteral("->") + m_account->bank);
    m_accountList->hide();
    m_bankValue->setFocus();
}

void TfFinaCancVenda::confirm()
{
    // Works on a copy of the stored order, so an unticked group leaves its refund unset.
    CancellationOrder order = m_order;
    if (m_cashGroup->isChecked())
        order.cash = CashRefund{pos::moneyIn(m_cashValue), m_cashHistory->text()};
    if (m_bankGroup->isChecked())
        order.bank = BankRefund{pos::moneyIn(m_bankValue), m_bankHistory->text(),
                                m_account ? std::optional<qint64>(m_account->id) : std::nullopt};
    order.restock = m_restock->isChecked();
    m_cancel(order);
    // Set only after m_cancel returns.
    m_cancelled = true;
    messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Cancelamento efetuado com sucesso!"));
    accept();
}

} // namespace returns
