/*
 * Builds the received cheque registry on RegisterScreen; saving and deleting go through m_registry
 * rather than through the dataset. The constructor lays out the cheque fields, puts the customer
 * code and a customer search button on the issuer name's line, and bolds the labels of the fields
 * required to save. typedInput reads the current row into a ChequeInput that checkCheque judges.
 * writeRow and removeRow call the registry and then reopen the dataset to show the result, and
 * controlsUpdated keeps the search and Change buttons in step with editing and the cheque's state.
 */
#include "finance/ui/tfcadchqcli.h"

#include "finance/ui/customer_choice.h"
#include "data/values.h"
#include "forms/date_field.h"
#include "forms/decimal_field.h"
#include "forms/memo_field.h"
#include "forms/text_field.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace finance {

using forms::FieldOption;

namespace {

const QString Key = QStringLiteral("COD_CHQ");
const QString IssuerCode = QStringLiteral("COD_EMIT");
const QString IssuerName = QStringLiteral("NM_EMIT");
const QString Value = QStringLiteral("VL_CHQ");
const QString Number = QStringLiteral("NR_CHEQUE");
const QString Bank = QStringLiteral("NM_BANCO");
const QString Agency = QStringLiteral("AGENCIA");
const QString Account = QStringLiteral("NR_CONTA");
const QString DepositFrom = QStringLiteral("DT_PARA_DEP");
const QString DaysToClear = QStringLiteral("NR_DIAS_P_COMP");
const QString DocumentKind = QStringLiteral("TPDOC");
const QString DocumentNumber = QStringLiteral("NRDOC");
const QString History = QStringLiteral("DESCRICAO");
const QString Notes = QStringLiteral("OBS");
const QString State = QStringLiteral("SITUACAO_CHEQUE");

// Here a null variant gives no date, as does any value that converts to no valid QDate.
std::optional<QDate> dateOf(const QVariant& value)
{
    const QDate d = value.toDate();
    return !value.isNull() && d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

TFCadCHQCLI::TFCadCHQCLI(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> cheques,
                         Cheques& registry, QWidget* parent)
    : RegisterScreen(services, std::move(cheques), QStringLiteral("FCadCHQCLI"), parent), m_registry(registry)
{
    setObjectName(QStringLiteral("FCadCHQCLI"));
    setTitle(QStringLiteral("CADASTRO DE CHEQUES RECEBIDOS"));
    setDeleteQuestion(QStringLiteral("Confirma Exclusão?"));
    const forms::FieldOptions readOnly = FieldOption::ReadOnly;
    const forms::FieldOptions upper = FieldOption::UpperCase;
    // Adds a text field limited to whole numbers from 0 to top.
    auto whole = [this](const QString& column, const char* label, int top) {
        forms::TextField& f = addTextField(column, QString::fromUtf8(label));
        f.lineEdit()->setValidator(new QIntValidator(0, top, f.lineEdit()));
    };

    addTextField(Key, QStringLiteral("Cód. Cad."), readOnly);
    forms::TextField& name = addTextField(IssuerName, QStringLiteral("Emitente do Cheque"), upper);
    addTextField(IssuerCode, QStringLiteral("Cód. do Cliente"), readOnly);
    addField<forms::DecimalField>(Value, QStringLiteral("Valor do Cheque"), forms::DecimalKind::Money,
                                  forms::FieldOptions());
    // 2147483647 is the largest int a QIntValidator can take; the number is read back as a qint64.
    whole(Number, "Nº do Cheque", 2147483647);
    addTextField(Bank, QStringLiteral("Banco"), upper);
    addTextField(Agency, QStringLiteral("Agência"), upper);
    addTextField(Account, QStringLiteral("Conta"), upper);
    addField<forms::DateField>(DepositFrom, QStringLiteral("Data para Depósito"), forms::DateField::Kind::Date,
                               forms::FieldOptions());
    whole(DaysToClear, "Dias p/ Compensar", 999);
    addTextField(DocumentKind, QStringLiteral("Documento"));
    addTextField(DocumentNumber, QStringLiteral("Nº do Documento"));
    addTextField(History, QStringLiteral("Histórico"), upper);
    addField<forms::MemoField>(Notes, QStringLiteral("Observações"), forms::FieldOptions());
    addTextField(State, QStringLiteral("Situação do Cheque"), readOnly);
    addField<forms::DateField>(QStringLiteral("DT_CAD"), QStringLiteral("Data do Cadastro"),
                               forms::DateField::Kind::Date, readOnly);

    // The issuer's customer code and the customer search share the name's line.
    addBeside(IssuerName, new QLabel(QStringLiteral("Cód.:")));
    addBeside(IssuerName, fieldOf(IssuerCode)->editor());
    m_findIssuer = new QPushButton(QStringLiteral("Localizar no Cadastro de Cliente"));
    m_findIssuer->setObjectName(QStringLiteral("btLocCliente"));
    addBeside(IssuerName, m_findIssuer);
    connect(m_findIssuer, &QPushButton::clicked, this, [this] { run([this] { findIssuer(); }); });
    // The name editor sits in a line widget together with the widgets placed beside it, and that
    // line's parent holds the QFormLayout.
    QWidget* line = name.editor()->parentWidget();
    auto* form = qobject_cast<QFormLayout*>(line->parentWidget()->layout());

    // The fields "Salvar" requires stand out.
    for (const QString& column : {IssuerName, Value, Number, Bank, Agency, Account}) {
        // For the issuer, the form row holds the line widget rather than the editor, so its label
        // is looked up by the line.
        QWidget* editor = column == IssuerName ? line : fieldOf(column)->editor();
        // qobject_cast gives null when the row's label is not a QLabel, and that label is then
        // left as it is.
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(editor))) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
    }

    setSearch({QStringLiteral("CHQCLI"), QStringLiteral("CadCHQCLI"), QStringLiteral("LOCALIZAR CHEQUE RECEBIDO")});
    setButtons({Button::Insert, Button::Change, Button::Delete, Button::Save, Button::Cancel, Button::Search});
    setGrid({{Key, QStringLiteral("Cód.")},
             {IssuerName, QStringLiteral("Emitente")},
             {Value, QStringLiteral("Valor")},
             {Number, QStringLiteral("Nº Cheque")},
             {Bank, QStringLiteral("Banco")},
             {DepositFrom, QStringLiteral("P/ Depósito")},
             {State, QStringLiteral("Situação")}},
            GridPlacement::AboveFields);

    addRecordNavigator();
}

// A row start only puts the focus on the issuer name.
void TFCadCHQCLI::rowStarted() { fieldOf(IssuerName)->focusTarget()->setFocus(Qt::TabFocusReason); }

ChequeInput TFCadCHQCLI::typedInput() const
{
    const data::Dataset& d = dataset();
    ChequeInput in;
    in.issuer = d.value(IssuerCode).toInt();
    in.issuerName = d.value(IssuerName).toString();
    in.value = data::moneyOf(d.value(Value));
    in.number = d.value(Number).toLongLong();
    in.bank = d.value(Bank).toString();
    in.agency = d.value(Agency).toString();
    in.account = d.value(Account).toString();
    in.depositFrom = dateOf(d.value(DepositFrom));
    // daysToClear stays unset when the column is empty, so 0 days stays distinct from none.
    if (!d.value(DaysToClear).isNull() && d.value(DaysToClear).isValid())
        in.daysToClear = d.value(DaysToClear).toInt();
    in.documentKind = d.value(DocumentKind).toString();
    in.documentNumber = d.value(DocumentNumber).toString();
    in.history = d.value(History).toString();
    in.notes = d.value(Notes).toString();
    return in;
}

std::optional<forms::RegisterScreen::Refusal> TFCadCHQCLI::validateRow()
{
    if (const std::optional<QString> problem = checkCheque(typedInput()))
        return Refusal{*problem, fieldOf(IssuerName)->focusTarget()};
    return std::nullopt;
}

void TFCadCHQCLI::writeRow()
{
    const ChequeInput input = typedInput();
    qint64 code = dataset().value(Key).toLongLong();
    // An insert takes the key the registry returns; a change keeps the row's own key.
    if (dataset().state() == data::Dataset::State::Insert)
        code = m_registry.add(input);
    else
        m_registry.change(code, input);
    // show brings the written cheque into view by its key.
    show(code);
}

void TFCadCHQCLI::removeRow()
{
    // Removes the cheque through the registry, then reopens the dataset and steps back one row:
    // deleting row 5 leaves row 4 current, and deleting row 0 stays on row 0.
    m_registry.remove(dataset().value(Key).toLongLong());
    const int row = dataset().currentRow();
    dataset().reopen();
    dataset().setCurrentRow(qMax(0, row - 1));
}

void TFCadCHQCLI::show(qint64 code)
{
    // Any pending edit is cancelled before reopening, so the dataset reloads what the registry
    // wrote, and the row is then located by key.
    dataset().cancel();
    dataset().reopen();
    dataset().locate(Key, code);
}

void TFCadCHQCLI::findIssuer()
{
    if (!isEditing())
        return;
    const std::optional<pos::CustomerCredit> customer =
        chooseCustomer(services(), dataset().connection(), QStringLiteral("CadCHQCLI"), this);
    if (!customer)
        return;
    dataset().setValue(IssuerCode, customer->code);
    dataset().setValue(IssuerName, customer->name);
    // Both fields are reloaded because the code has its own editor on the name's line; the focus
    // then moves to the value.
    fieldOf(IssuerCode)->load();
    fieldOf(IssuerName)->load();
    fieldOf(Value)->focusTarget()->setFocus();
}

void TFCadCHQCLI::controlsUpdated()
{
    const data::Dataset& d = dataset();
    // A row counts as present only when the dataset is open, has a current row and has fetched at
    // least one row.
    const bool onRow = d.isOpen() && d.currentRow() >= 0 && d.fetchedCount() > 0;
    // The customer search is enabled only while editing; during editing, the Change button is left
    // as the base screen set it.
    m_findIssuer->setEnabled(isEditing());
    // A settled cheque keeps what its entry booked.
    if (!isEditing())
        button(Button::Change)->setEnabled(onRow && d.value(State).toString().trimmed().isEmpty());
}

} // namespace finance
