/*
 * Builds the payable instalment screen and keeps three states in step: the amount boxes, mirrored
 * in m_amounts; the issue date and spin boxes that give the terms; and m_plan, whose instalments
 * the grid redraws after every change. Leaving the percentage or surcharge box recomputes all
 * amounts, while a new count only recomputes the instalment value. Confirmar hands the plan to
 * Needs::confirm, clears it and locks the screen.
 */
#include "finance/ui/tfparcelacontaapagar.h"

#include "core/ptbr.h"
#include "pos/ui/money_box.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace finance {

namespace {

using core::Money;
using platform::MessageIcon;

QLineEdit* shown(const char* objectName, const QString& text = {})
{
    auto* box = new QLineEdit(text);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Every spin box shares the PlanMinimum to PlanMaximum range, and QSpinBox::setValue clamps any
// start value that falls outside it.
QSpinBox* days(const char* objectName, int value, const QString& hint = {})
{
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(objectName));
    box->setRange(PlanMinimum, PlanMaximum);
    box->setValue(value);
    box->setToolTip(hint);
    return box;
}

} // namespace

TFParcelaContaAPagar::TFParcelaContaAPagar(platform::MessageService& messages, const PayablePlanTerms& account,
                                           Needs needs, QWidget* parent)
    : ScreenShell(messages, parent), m_account(account), m_needs(std::move(needs))
{
    setObjectName(QStringLiteral("FParcelaContaAPagar"));
    setTitle(QStringLiteral("PARCELAMENTO DE CONTAS A PAGAR"));

    auto* head = new QGroupBox;
    auto* headForm = new QGridLayout(head);
    headForm->addWidget(new QLabel(QStringLiteral("Cód. Fornecedor")), 0, 0);
    headForm->addWidget(shown("edCodFornecedor", QString::number(account.supplier)), 1, 0);
    headForm->addWidget(new QLabel(QStringLiteral("Fornecedor")), 0, 1);
    headForm->addWidget(shown("edFornecedor", account.supplierName), 1, 1);
    headForm->addWidget(new QLabel(QStringLiteral("Cód. do Pedido")), 0, 2);
    headForm->addWidget(shown("edCodPedido", account.documentNumber), 1, 2);
    headForm->addWidget(new QLabel(QStringLiteral("Histórico")), 2, 0, 1, 3);
    // The history is the only editable text in the head; the supplier, name and document come from
    // account and are read-only.
    m_history = new QLineEdit(account.history);
    m_history->setObjectName(QStringLiteral("edHistorico"));
    m_history->setMaxLength(255);
    headForm->addWidget(m_history, 3, 0, 1, 3);
    headForm->setColumnStretch(1, 1);
    body()->addWidget(head);

    auto* values = new QGroupBox;
    auto* valueForm = new QGridLayout(values);
    QLineEdit* value = pos::moneyBox("ceValorConta", true);
    value->setFocusPolicy(Qt::NoFocus);
    pos::showMoney(value, account.instalmentValue);
    m_percent = pos::moneyBox("cePctAcrescimo");
    m_surcharge = pos::moneyBox("ceVlAcrescimo");
    m_charged = pos::moneyBox("ceValorCobrado", true);
    m_instalment = pos::moneyBox("ceValorParcela", true);
    // The charged and instalment values come from the plan functions, so they take no focus; only
    // the percentage and the surcharge value are typed.
    for (QLineEdit* box : {m_charged, m_instalment})
        box->setFocusPolicy(Qt::NoFocus);
    const std::pair<const char*, QWidget*> amountFields[] = {
        {"Valor da Conta (R$)", value},          {"Acréscimo (%)", m_percent},
        {"Acréscimo (R$)", m_surcharge},         {"Valor Cobrado (R$)", m_charged},
        {"Valor da Parcela (R$)", m_instalment},
    };
    // Each pair puts its label in one row and its field in the next, side by side; the term fields
    // below reuse the columns from 0, in rows 2 and 3.
    int column = 0;
    for (const auto& [caption, field] : amountFields) {
        valueForm->addWidget(new QLabel(QString::fromUtf8(caption)), 0, column);
        valueForm->addWidget(field, 1, column++);
    }
    m_issue = new QDateEdit;
    m_issue->setObjectName(QStringLiteral("dtEmissao"));
    m_issue->setCalendarPopup(true);
    m_issue->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_issue->setDate(m_needs.now().date());
    m_count = days("ceNrParcelas", 1);
    m_firstDays = days("cePrimeiraParcela", 48, QStringLiteral("Intervalo para a primeira parcela"));
    m_interval = days("ceIntervalo", 30, QStringLiteral("Intervalo entre as parcelas"));
    const std::pair<const char*, QWidget*> termFields[] = {
        {"Emissão", m_issue},
        {"Nº de Parcelas", m_count},
        {"1ª Parcela (dias)", m_firstDays},
        {"Intervalo (dias)", m_interval},
    };
    column = 0;
    for (const auto& [caption, field] : termFields) {
        valueForm->addWidget(new QLabel(QString::fromUtf8(caption)), 2, column);
        valueForm->addWidget(field, 3, column++);
    }
    body()->addWidget(values);

    m_grid = new QTableWidget(0, 3);
    m_grid->setObjectName(QStringLiteral("dbgParcelas"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Valor Parcela")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 8);
    body()->addWidget(m_grid, 1);

    m_generate = addButton(QStringLiteral("Gerar Parcelas"), "btGerar", [this] { generate(); });
    m_remove = addButton(QStringLiteral("Excluir Parcela"), "btExcluirParcela", [this] { removeInstalment(); });
    m_changeDate = addButton(QStringLiteral("Alterar Data"), "btAlterarData", [this] { changeDate(); });
    m_confirm = addButton(QStringLiteral("Confirmar"), "btConfirmar", [this] { confirm(); });
    buttonRow()->addStretch();
    // Finalizar closes whether or not the plan was confirmed; confirmed() tells the caller which
    // happened.
    addButton(QStringLiteral("Finalizar"), "btFinalizar", [this] { accept(); });

    // Amounts are recomputed when editing finishes (focus leaves the box or Enter is pressed), not
    // on each keystroke, and they go through run(); the count is followed on every change.
    connect(m_percent, &QLineEdit::editingFinished, this, [this] { run([this] { surchargePercentLeft(); }); });
    connect(m_surcharge, &QLineEdit::editingFinished, this, [this] { run([this] { surchargeValueLeft(); }); });
    connect(m_count, &QSpinBox::valueChanged, this, [this] { countChanged(); });
    // The initial amounts are the account's value with no surcharge, over the single instalment
    // the count starts at.
    showAmounts(planBySurchargeValue(account.instalmentValue, Money(), m_count->value()));
    enableEditing(false);
    if (!account.proposed.isEmpty()) {
        // The account bills its own instalments: shown ready to confirm.
        m_count->setValue(int(account.proposed.size()));
        m_plan.propose(account, m_needs.now());
        showInstalments();
        enableEditing(true);
    }
    setMinimumWidth(720);
}

void TFParcelaContaAPagar::showAmounts(const PlanAmounts& amounts)
{
    m_amounts = amounts;
    pos::showMoney(m_percent, amounts.surchargePercent);
    pos::showMoney(m_surcharge, amounts.surcharge);
    pos::showMoney(m_charged, amounts.charged);
    pos::showMoney(m_instalment, amounts.instalment);
}

void TFParcelaContaAPagar::surchargePercentLeft()
{
    showAmounts(planBySurchargePercent(m_account.instalmentValue, pos::moneyIn(m_percent), m_count->value()));
}

void TFParcelaContaAPagar::surchargeValueLeft()
{
    showAmounts(planBySurchargeValue(m_account.instalmentValue, pos::moneyIn(m_surcharge), m_count->value()));
}

void TFParcelaContaAPagar::countChanged()
{
    // Only the instalment changes, recomputed from the current charged value and the new count;
    // the percentage, surcharge and charged value stay as they were.
    m_amounts.instalment = planInstalment(m_amounts.charged, m_count->value());
    pos::showMoney(m_instalment, m_amounts.instalment);
}

void TFParcelaContaAPagar::generate()
{
    // Starting from m_account keeps the supplier and document, and the screen's values then
    // replace the rest. instalmentValue becomes the per-instalment amount held in m_amounts, not
    // the text in the box.
    PayablePlanTerms terms = m_account;
    terms.history = m_history->text();
    terms.instalmentValue = m_amounts.instalment;
    terms.issue = m_issue->date();
    terms.instalments = m_count->value();
    terms.firstDays = m_firstDays->value();
    terms.intervalDays = m_interval->value();
    m_plan.generate(terms, m_needs.now());
    showInstalments();
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Parcelamento efetuado com sucesso!"));
    enableEditing(true);
}

void TFParcelaContaAPagar::showInstalments()
{
    const QList<PreparedInstalment>& list = m_plan.instalments();
    // Grid rows follow the plan's order one for one, which is why removeInstalment and changeDate
    // pass the grid's current row straight to m_plan; the table takes ownership of each new item.
    m_grid->setRowCount(int(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        auto* value = new QTableWidgetItem(core::ptbr::money(list[r].charged));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 0, new QTableWidgetItem(QString::number(list[r].number)));
        m_grid->setItem(r, 1, new QTableWidgetItem(core::ptbr::date(list[r].due)));
        m_grid->setItem(r, 2, value);
    }
    // A first row is selected only when none is current, so the row buttons have a target and an
    // existing selection does not move.
    if (!list.isEmpty() && m_grid->currentRow() < 0)
        m_grid->selectRow(0);
}

void TFParcelaContaAPagar::removeInstalment()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    m_plan.remove(row);
    showInstalments();
    // The same index stays selected, or the new last row does: removing row 2 of three leaves rows
    // 0 and 1 and selects row 1.
    m_grid->selectRow(qMin(row, m_grid->rowCount() - 1));
    m_remove->setEnabled(!m_plan.instalments().isEmpty());
}

void TFParcelaContaAPagar::changeDate()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    // An empty result means the picker was left without a date, so the plan is kept as it was.
    if (const std::optional<QDate> date = m_needs.pickDate(this)) {
        m_plan.setDue(row, *date);
        showInstalments();
        m_grid->selectRow(row);
    }
}

void TFParcelaContaAPagar::confirm()
{
    // The plan is handed over before it is cleared. Afterwards every editing button, Gerar
    // Parcelas included, is off, so only Finalizar remains.
    m_needs.confirm(m_plan);
    m_plan.clear();
    m_confirmed = true;
    messages().show(MessageIcon::Information, QStringLiteral("Informação"), QStringLiteral("Parcelamento finalizado"));
    enableEditing(false);
    m_generate->setEnabled(false);
}

void TFParcelaContaAPagar::enableEditing(bool enabled)
{
    // Excluir Parcela needs editing on and at least one instalment; the other two buttons follow
    // the flag alone.
    m_remove->setEnabled(enabled && !m_plan.instalments().isEmpty());
    m_changeDate->setEnabled(enabled);
    m_confirm->setEnabled(enabled);
}

} // namespace finance
