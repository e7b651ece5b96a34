/*
 * Shows the cash entries of one shift and the shift's balance. The constructor narrows the dataset
 * to the shift with shiftEntriesStatement, declares the editable fields, and builds a grid whose
 * "Saída" rows are drawn red. It also adds a checkable "SALDO" box whose figures are visible only
 * while the box is checked. validateRow checks kind, amount and history through cashEntryProblem
 * and points any refusal at the matching editor. writeRow and removeRow go through CashEntries
 * instead of posting the dataset, then reload it. showBalance refills the figures on an
 * application-driven show, after a save and after a delete.
 */
#include "cash/ui/tfcadlanccaixa.h"

#include "cash/cash_entries.h"
#include "core/ptbr.h"
#include "data/values.h"
#include "forms/decimal_field.h"
#include "forms/list_field.h"
#include "forms/text_field.h"
#include "platform/session.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace cash {

namespace {

const QString Kind = QStringLiteral("TPLANC");
const QString Amount = QStringLiteral("VLLANC");
const QString History = QStringLiteral("DESCRLANC");
const QString DocumentKind = QStringLiteral("TPDOC");
const QString DocumentNumber = QStringLiteral("NRDOC");
const QString Remarks = QStringLiteral("OBS");
const QString Code = QStringLiteral("CODLANC");
// Position of Kind in the setGrid list below (code 0, register 1, date 2, Kind 3); reordering that
// list needs this changed, or exit rows stop turning red.
constexpr int KindColumn = 3; // of the grid

// Rows of exits in red.
class ExitRowsInRed final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The kind cell of the same row is read for every cell, so the whole row turns red, not
        // just the kind column; the match is on the exact display text.
        if (index.siblingAtColumn(KindColumn).data().toString() == QStringLiteral("Saída"))
            option->palette.setColor(QPalette::Text, Qt::red);
    }
};

// Returns an unparented bold, right-aligned label; it gets its parent when addRow places it in the
// figures layout.
QLabel* figure(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont strong = label->font();
    strong.setBold(true);
    label->setFont(strong);
    return label;
}

} // namespace

TFCadLancCaixa::TFCadLancCaixa(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> entries,
                               CashEntries& operation, qint64 shift, QWidget* parent)
    : RegisterScreen(services, std::move(entries), QStringLiteral("FCadLancCaixa"), parent), m_operation(operation)
{
    setTitle(QStringLiteral("LANÇAMENTOS DO CAIXA"));
    // Replaces the dataset's query, so the grid lists only this shift's entries until
    // showChosenRow narrows it further.
    const data::SearchStatement rows = shiftEntriesStatement(shift);
    dataset().setQuery(rows.select, rows.params);

    auto& kind = addField<forms::ListField>(Kind, QStringLiteral("Tipo de Lançamento"),
                                            QStringList{QStringLiteral("Entrada"), QStringLiteral("Saída")},
                                            forms::FieldOptions{});
    kind.editor()->setStatusTip(QStringLiteral("Selecione: 'Entrada'=> Para entrada de dinheiro no caixa (Receita); "
                                               "'Saída'=> Para saída de dinheiro do caixa (Despesa)"));
    auto& amount = addField<forms::DecimalField>(Amount, QStringLiteral("Valor do Lançamento"),
                                                 forms::DecimalKind::Money, forms::FieldOptions{});
    amount.editor()->setStatusTip(QStringLiteral("Valor que será creditado/debitado do caixa"));
    auto& history = addTextField(History, QStringLiteral("Histórico"), forms::FieldOption::UpperCase);
    history.editor()->setStatusTip(
        QStringLiteral("Descrição para a identificação do lançamento. Ex.: Conta de Energia"));
    auto& documentKind = addField<forms::ListField>(DocumentKind, QStringLiteral("Tipo de Documento"),
                                                    cashEntryDocumentKinds(), forms::FieldOptions{});
    documentKind.editor()->setStatusTip(QStringLiteral("Tipo de documento para identificação do lançamento"));
    auto& number = addTextField(DocumentNumber, QStringLiteral("Número do Documento"));
    number.editor()->setStatusTip(QStringLiteral("Número do documento de identificação do lançamento"));
    addTextField(Remarks, QStringLiteral("Observações"));

    setGrid({{Code, QStringLiteral("Cód. do Lcto.")},
             {QStringLiteral("NM_CADCAIXAS"), QStringLiteral("Caixa")},
             {QStringLiteral("DTCAD"), QStringLiteral("Data do Lcto.")},
             {Kind, QStringLiteral("Tipo de Lcto.")},
             {History, QStringLiteral("Histórico")},
             {DocumentKind, QStringLiteral("Tipo de Documento")},
             {DocumentNumber, QStringLiteral("Nº do Documento")},
             {Amount, QStringLiteral("Valor do Lcto.")}},
            GridPlacement::AboveFields);
    // Parented to the grid, so the delegate is deleted along with it.
    grid()->setItemDelegate(new ExitRowsInRed(grid()));
    setSearch(
        {QStringLiteral("CAIXA"), QStringLiteral("CadLancCaixa"), QStringLiteral("LOCALIZAR LANÇAMENTOS DO CAIXA")});
    setButtons({Button::Insert, Button::Save, Button::Cancel, Button::Search, Button::Delete, Button::Change});
    setDeleteQuestion(QStringLiteral("Confirma Exclusão?"));
    setLeaveQuestionDefault(platform::DefaultButton::No);

    m_balanceBox = new QGroupBox(QStringLiteral("SALDO"));
    m_balanceBox->setObjectName(QStringLiteral("gbSaldo"));
    m_balanceBox->setCheckable(true);
    // The box starts unchecked and its figures hidden; the toggled connection below shows them
    // only while it is checked.
    m_balanceBox->setChecked(false);
    m_balanceBox->setMaximumWidth(360);
    auto* figures = new QWidget;
    auto* form = new QFormLayout(figures);
    m_register = figure("lbCaixa");
    m_opening = figure("lbSaldoInicial");
    m_entries = figure("lbEntradas");
    m_exits = figure("lbSaidas");
    m_current = figure("lbSaldoAtual");
    form->addRow(QStringLiteral("CAIXA"), m_register);
    form->addRow(QStringLiteral("SALDO INICIAL"), m_opening);
    form->addRow(QStringLiteral("(+) ENTRADAS"), m_entries);
    form->addRow(QStringLiteral("(-) SAÍDAS"), m_exits);
    form->addRow(QStringLiteral("(=) SALDO ATUAL"), m_current);
    auto* boxLayout = new QVBoxLayout(m_balanceBox);
    boxLayout->addWidget(figures);
    figures->setVisible(false);
    connect(m_balanceBox, &QGroupBox::toggled, figures, &QWidget::setVisible);
    body()->addWidget(m_balanceBox);
    // Set once from the session; showBalance refreshes the other four figures but never this one.
    m_register->setText(services.session.cashRegisterName());
}

QStringList TFCadLancCaixa::balanceTexts() const
{
    return {m_register->text(), m_opening->text(), m_entries->text(), m_exits->text(), m_current->text()};
}

void TFCadLancCaixa::showEvent(QShowEvent* event)
{
    RegisterScreen::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore; only shows caused by
    // the application recompute the balance.
    if (!event->spontaneous())
        run([this] { showBalance(); });
}

std::optional<forms::RegisterScreen::Refusal> TFCadLancCaixa::validateRow()
{
    CashEntry entry;
    entry.kind = dataset().value(Kind).toString();
    entry.amount = data::moneyOf(dataset().value(Amount));
    entry.history = dataset().value(History).toString();
    const std::optional<CashEntryProblem> problem = cashEntryProblem(entry);
    if (!problem)
        return std::nullopt;
    // Maps the problem's field to its column, so the refusal focuses that editor; any field other
    // than Kind or Amount falls to History.
    const QString column = problem->field == CashEntryField::Kind     ? Kind
                           : problem->field == CashEntryField::Amount ? Amount
                                                                      : History;
    return Refusal{problem->text, editorOf(column)};
}

void TFCadLancCaixa::writeRow()
{
    CashEntry entry;
    const bool inserting = dataset().state() == data::Dataset::State::Insert;
    // An insert starts with code 0 and takes the code that record returns, which locate then uses
    // to find the new row.
    entry.code = inserting ? 0 : dataset().value(Code).toLongLong();
    entry.kind = dataset().value(Kind).toString();
    entry.amount = data::moneyOf(dataset().value(Amount));
    entry.history = dataset().value(History).toString();
    entry.documentKind = dataset().value(DocumentKind).toString();
    entry.documentNumber = dataset().value(DocumentNumber).toString();
    entry.remarks = dataset().value(Remarks).toString();
    if (inserting)
        entry.code = m_operation.record(entry);
    else
        m_operation.change(entry);
    // The operation has already written the row, so the edit is discarded rather than posted; the
    // reload shows the stored values, and locate returns to the row.
    dataset().cancel();
    dataset().reopen();
    dataset().locate(Code, entry.code);
}

void TFCadLancCaixa::removeRow()
{
    m_operation.remove(dataset().value(Code).toLongLong());
    // Reloading drops the deleted row from the grid, and the balance is recomputed without it.
    dataset().reopen();
    run([this] { showBalance(); });
}

void TFCadLancCaixa::rowSaved()
{
    run([this] { showBalance(); });
}

void TFCadLancCaixa::showChosenRow(const QVariant& key)
{
    // An entry of another shift is shown on its own, so it can be changed or deleted.
    if (!dataset().locate(Code, key)) {
        const data::SearchStatement row = oneEntryStatement(key);
        dataset().setQuery(row.select, row.params);
    }
}

void TFCadLancCaixa::showBalance()
{
    const ShiftBalance balance = m_operation.balance();
    m_opening->setText(core::ptbr::money(balance.opening));
    m_entries->setText(core::ptbr::money(balance.entries));
    m_exits->setText(core::ptbr::money(balance.exits));
    m_current->setText(core::ptbr::money(balance.current()));
    // The test is strictly greater than zero, so a current balance of 0,00 shows red and 0,01
    // shows green.
    m_current->setStyleSheet(balance.current() > core::Money() ? QStringLiteral("color: green")
                                                               : QStringLiteral("color: red"));
}

} // namespace cash
