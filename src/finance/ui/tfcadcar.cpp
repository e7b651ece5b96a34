/*
 * Builds the receivable account registry screen on AccountRegistryScreen and turns its current row
 * into a ReceivableInput that checkReceivable judges and m_registry writes. Beside the customer,
 * document, value, due date and instalment fields it keeps a card operator name editor with a
 * hidden QTableWidget of matches. Typing the name refills the list from pos::CardLookup, arrow
 * keys move its selection through eventFilter, and leaving the editor settles the operator code
 * and name in operatorLeft. m_operators holds the matches in table order, m_operatorTyped records
 * typing since the row start or the last choice, and m_leaving stops operatorLeft re-entering
 * while its message holds the focus.
 */
#include "finance/ui/tfcadcar.h"

#include "core/ptbr.h"
#include "data/values.h"
#include "forms/date_field.h"
#include "forms/decimal_field.h"
#include "forms/list_field.h"
#include "forms/memo_field.h"
#include "forms/row_look_delegate.h"
#include "forms/text_field.h"
#include "finance/ui/customer_choice.h"
#include "finance/ui/party_field.h"
#include "platform/message_service.h"
#include "pos/card_lookup.h"

#include <QEvent>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>

namespace finance {

using forms::FieldOption;
using platform::MessageIcon;

namespace {

const QString Key = QStringLiteral("CODCAR");
const QString CustomerCode = QStringLiteral("CODCLI");
const QString CustomerName = QStringLiteral("NMCLI");
const QString History = QStringLiteral("DESCRCAR");
const QString Value = QStringLiteral("VLCAR");
const QString DocumentKind = QStringLiteral("TPDOC");
const QString DocumentNumber = QStringLiteral("NRDOC");
const QString Due = QStringLiteral("DTVENC");
const QString Instalment = QStringLiteral("NRPARC");
const QString Instalments = QStringLiteral("QTDPARC");
const QString Notes = QStringLiteral("OBS");
const QString OperatorCode = QStringLiteral("CODBANDCARTAO");
const QString OperatorName = QStringLiteral("NMBANDCARTAO");
const QString CardNumber = QStringLiteral("NRCARTAOCREDITO");
const QString Charged = QStringLiteral("VLCOBRADO");
const QString Discount = QStringLiteral("VLDESC");
const QString Surcharge = QStringLiteral("VLACRES");
const QString State = QStringLiteral("SITCAR");

// An invalid variant, or one that converts to no valid QDate, gives no due date.
std::optional<QDate> dateOf(const QVariant& value)
{
    const QDate d = value.toDate();
    return value.isValid() && d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

TFCadCAR::TFCadCAR(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> receivables,
                   Receivables& registry, Today today, QWidget* parent)
    : AccountRegistryScreen(services, std::move(receivables), QStringLiteral("FCadCAR"),
                            {Key, State, Value, Instalment, Instalments}, std::move(today), parent),
      m_registry(registry)
{
    setObjectName(QStringLiteral("FCadCAR"));
    setTitle(QStringLiteral("CADASTRO DE CONTAS A RECEBER"));
    setSavedMessage(QStringLiteral("Cadastro efetuado com sucesso!!!"));
    const forms::FieldOptions readOnly = FieldOption::ReadOnly;

    // The account box spans three grid rows, while the card box and the state box share the second
    // column.
    addFieldBox(QStringLiteral("Conta"), 1, {.row = 0, .column = 0, .rowSpan = 3});
    addTextField(Key, QStringLiteral("Código"), readOnly);
    addField<PartyField>(CustomerName, QStringLiteral("Cliente"), CustomerCode,
                         PartyField::Names{"edCODCLI", "edNMCLI", "btLocCliente", QStringLiteral("Localizar Cliente")},
                         std::function<void()>([this] { run([this] { findCustomer(); }); }));
    addTextField(History, QStringLiteral("Histórico"));
    addMoneyField(Value, QStringLiteral("Valor da Conta"));
    addField<forms::ListField>(DocumentKind, QStringLiteral("Tipo de Documento"), receivableDocumentKinds(),
                               forms::FieldOptions());
    addTextField(DocumentNumber, QStringLiteral("Número do Documento"));
    addDateField(Due, QStringLiteral("Vencimento"));
    addTextField(Instalment, QStringLiteral("Parcela Atual"), readOnly);
    forms::TextField& count = addTextField(Instalments, QStringLiteral("Nº Parcelas"));
    count.lineEdit()->setValidator(new QIntValidator(0, 999, count.lineEdit()));
    addField<forms::MemoField>(Notes, QStringLiteral("Obs."), forms::FieldOptions());
    forms::FieldBox& card = addFieldBox(QStringLiteral("Cartão"), 1, {.row = 0, .column = 1});
    // Only the line edit is kept: its textEdited signal and its focus-out drive the operator list.
    m_operator = addTextField(OperatorName, QStringLiteral("Bandeira")).lineEdit();
    // The match list has two columns, name and fee; it is read-only with single whole-row
    // selection and starts hidden.
    m_operatorList = new QTableWidget(0, 2);
    m_operatorList->setObjectName(QStringLiteral("grdBandeiras"));
    m_operatorList->setHorizontalHeaderLabels({QStringLiteral("Cartão"), QStringLiteral("% Adm.")});
    m_operatorList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_operatorList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_operatorList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_operatorList->setFocusPolicy(Qt::NoFocus); // the name keeps the focus while the list follows it
    m_operatorList->verticalHeader()->setVisible(false);
    m_operatorList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_operatorList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The height fits five rows plus the header and 4 pixels; with 30-pixel rows and a 25-pixel
    // header that is 179 pixels.
    m_operatorList->setFixedHeight(m_operatorList->verticalHeader()->defaultSectionSize() * 5 +
                                   m_operatorList->horizontalHeader()->sizeHint().height() + 4);
    m_operatorList->setVisible(false);
    // The list goes into the card box without a label, under the operator name.
    card.place(nullptr, m_operatorList);
    addTextField(CardNumber, QStringLiteral("Nº Cartão"));
    addStateBox({.row = 1, .column = 1});

    // textEdited fires only for user typing, not for text set by code, so loading a row does not
    // open the list.
    connect(m_operator, &QLineEdit::textEdited, this,
            [this](const QString& t) { run([this, t] { operatorEdited(t); }); });
    connect(m_operatorList, &QTableWidget::cellClicked, this, [this](int row, int) {
        run([this, row] {
            // The clicked row is checked against m_operators, because the table and that list only
            // match after operatorEdited.
            if (row >= 0 && row < m_operators.size())
                chooseOperator(m_operators[row]);
        });
    });
    followCharge();
    // The filter on the name editor feeds eventFilter with its key presses and focus-outs.
    m_operator->installEventFilter(this);

    setSearch({QStringLiteral("CAR"), QStringLiteral("CadCAR"), QStringLiteral("LOCALIZAR CONTAS A RECEBER")});
    setButtons({Button::Insert, Button::Change, Button::Delete, Button::Save, Button::Cancel, Button::Search});
    setGrid({{Key, QStringLiteral("Código")},
             {Due, QStringLiteral("Vencimento")},
             {CustomerName, QStringLiteral("Cliente")},
             {History, QStringLiteral("Histórico")},
             {Instalment, QStringLiteral("Parcela")},
             {Instalments, QStringLiteral("Nº Parcelas")},
             {DocumentNumber, QStringLiteral("Nº Doc.")},
             {Charged, QStringLiteral("Valor Cobrado")},
             {QStringLiteral("SLDDEV"), QStringLiteral("Saldo Devedor")},
             {State, QStringLiteral("Situação")}});
    // The long texts get a readable width, not their columns' whole length.
    const int m = grid()->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // Columns 2, 3 and 6 are the customer, history and document number entries of the setGrid
    // list.
    grid()->setColumnWidth(2, m * 16);
    grid()->setColumnWidth(3, m * 18);
    grid()->setColumnWidth(6, m * 8);
    grid()->setMinimumWidth(
        qMin(grid()->minimumWidth(), grid()->horizontalHeader()->length() + 2 * grid()->frameWidth()));
    // The grid's delegate comes from forms::cancelledRowsLook over this dataset.
    grid()->setItemDelegate(forms::cancelledRowsLook(dataset(), grid()));
}

void TFCadCAR::rowStarted()
{
    // The typed flag and the list are reset before the base start, so every loaded or inserted row
    // begins with the list hidden.
    m_operatorTyped = false;
    hideOperators();
    AccountRegistryScreen::rowStarted();
}

ReceivableInput TFCadCAR::typedInput() const
{
    const data::Dataset& d = dataset();
    ReceivableInput in;
    in.customer = d.value(CustomerCode).toInt();
    in.customerName = d.value(CustomerName).toString();
    in.history = d.value(History).toString();
    in.value = data::moneyOf(d.value(Value));
    in.discount = data::moneyOf(d.value(Discount));
    in.surcharge = data::moneyOf(d.value(Surcharge));
    in.documentKind = d.value(DocumentKind).toString();
    in.documentNumber = d.value(DocumentNumber).toString();
    in.due = dateOf(d.value(Due));
    // Unlike the payable input, the current instalment number is part of this input, and
    // checkReceivable can refuse it.
    in.instalment = d.value(Instalment).toInt();
    in.instalments = d.value(Instalments).toInt();
    in.notes = d.value(Notes).toString();
    const QVariant op = d.value(OperatorCode);
    // cardOperator is left unset when the operator code is empty, so having no operator stays
    // distinct from code 0.
    if (op.isValid() && !op.isNull())
        in.cardOperator = op.toInt();
    in.cardOperatorName = d.value(OperatorName).toString();
    in.cardNumber = d.value(CardNumber).toString();
    return in;
}

std::optional<forms::RegisterScreen::Refusal> TFCadCAR::validateRow()
{
    const std::optional<ReceivableProblem> problem = checkReceivable(typedInput());
    if (!problem)
        return std::nullopt;
    using Input = ReceivableProblem::Input;
    QString column;
    // Picks the column whose field takes the focus for the reported input.
    switch (problem->input) {
    case Input::Customer:
        column = CustomerName;
        break;
    case Input::DocumentKind:
        column = DocumentKind;
        break;
    case Input::DocumentNumber:
        column = DocumentNumber;
        break;
    case Input::Value:
        column = Value;
        break;
    case Input::Due:
        column = Due;
        break;
    case Input::Instalment:
        column = Instalment;
        break;
    case Input::Instalments:
        column = Instalments;
        break;
    case Input::History:
        column = History;
        break;
    }
    return Refusal{problem->text, fieldOf(column)->focusTarget()};
}

void TFCadCAR::writeRow()
{
    const ReceivableInput input = typedInput();
    // The hand-off matches the payable screen: add returns the new key, change receives the
    // current one, and the instalment count goes with both.
    writeThrough([&] { return m_registry.add(input); }, [&](qint64 key) { m_registry.change(key, input); },
                 input.instalments);
}

void TFCadCAR::removeRow()
{
    removeCurrent([this](qint64 key) { m_registry.remove(key); });
}

void TFCadCAR::findCustomer()
{
    // Works only while editing; when chooseCustomer returns no customer, the row is left
    // untouched.
    if (!isEditing())
        return;
    const std::optional<pos::CustomerCredit> customer =
        chooseCustomer(services(), dataset().connection(), QStringLiteral("CadCAR"), this);
    if (!customer)
        return;
    // Code and name are set together; the name field is reloaded and the focus moves to the
    // history.
    dataset().setValue(CustomerCode, customer->code);
    dataset().setValue(CustomerName, customer->name);
    fieldOf(CustomerName)->load();
    fieldOf(History)->focusTarget()->setFocus();
}

void TFCadCAR::operatorEdited(const QString& text)
{
    // Typing outside editing neither searches nor marks the name as typed.
    if (!isEditing())
        return;
    m_operatorTyped = true;
    // Every edit queries the operators for the trimmed text and rebuilds the table from the
    // result, replacing any earlier matches.
    m_operators = pos::CardLookup(dataset().connection()).operators(text.trimmed());
    m_operatorList->setRowCount(int(m_operators.size()));
    for (int r = 0; r < m_operators.size(); ++r) {
        m_operatorList->setItem(r, 0, new QTableWidgetItem(m_operators[r].name));
        // The fee column shows the value through core::ptbr::money, right-aligned.
        auto* fee = new QTableWidgetItem(core::ptbr::money(m_operators[r].fee));
        fee->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_operatorList->setItem(r, 1, fee);
    }
    // The first match is preselected, so leaving without the arrow keys picks it; the list is
    // shown even when there are no matches.
    if (!m_operators.isEmpty())
        m_operatorList->selectRow(0);
    m_operatorList->setVisible(true);
}

void TFCadCAR::operatorLeft()
{
    // m_leaving turns the focus-out caused by the error message below into a no-op.
    if (!isEditing() || m_leaving)
        return;
    data::Dataset& d = dataset();
    // A blank name clears both the operator code and name.
    if (m_operator->text().trimmed().isEmpty()) {
        d.setValue(OperatorCode, QVariant());
        d.setValue(OperatorName, QVariant());
        hideOperators();
        return;
    }
    if (!m_operatorTyped)
        return; // the operator the row already had
    // The selected match wins, otherwise the first one; with no matches, row 0 is out of range and
    // the unknown-name branch below runs.
    const int row = m_operatorList->currentRow() >= 0 ? m_operatorList->currentRow() : 0;
    if (row < m_operators.size()) {
        chooseOperator(m_operators[row]);
        return;
    }
    // An unmatched name is cleared from the row and from the editor before the error shows.
    d.setValue(OperatorCode, QVariant());
    d.setValue(OperatorName, QVariant());
    fieldOf(OperatorName)->load();
    hideOperators();
    m_leaving = true; // the message takes the focus: the field is left again
    // The guard resets m_leaving when the method returns, also if show throws.
    const auto done = qScopeGuard([this] { m_leaving = false; });
    services().messages.show(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Bandeira não localizada!"));
}

void TFCadCAR::chooseOperator(const pos::CardOperator& op)
{
    // Code and name are set together and the editor is reloaded with the chosen name; hiding the
    // list also clears m_operatorTyped, so leaving again keeps this choice.
    dataset().setValue(OperatorCode, op.code);
    dataset().setValue(OperatorName, op.name);
    fieldOf(OperatorName)->load();
    hideOperators();
}

void TFCadCAR::hideOperators()
{
    m_operatorTyped = false;
    m_operatorList->setVisible(false);
}

bool TFCadCAR::eventFilter(QObject* watched, QEvent* event)
{
    // Arrow keys are taken over only while the list is visible, and only when it has rows.
    if (watched == m_operator && event->type() == QEvent::KeyPress && m_operatorList->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && m_operatorList->rowCount() > 0) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            // The selection moves one row and stays within the table; with no selection
            // (currentRow -1), Down goes to row 0 and Up also lands on row 0.
            m_operatorList->selectRow(qBound(0, m_operatorList->currentRow() + step, m_operatorList->rowCount() - 1));
            // Returning true consumes the arrow, so the line edit does not see it.
            return true;
        }
    }
    // A focus-out runs operatorLeft through run() but is not consumed, so the base filter still
    // sees it.
    if (event->type() == QEvent::FocusOut && isEditing() && watched == m_operator)
        run([this] { operatorLeft(); });
    return AccountRegistryScreen::eventFilter(watched, event);
}

} // namespace finance
