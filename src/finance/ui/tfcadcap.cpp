/*
 * Builds the payable account registry screen on AccountRegistryScreen and turns its current row
 * into a PayableInput that checkPayable judges and m_registry writes. The constructor lays out
 * fields bound to the CAP dataset columns named below, then the result grid and the extra plan
 * button. The base screen calls rowStarted, validateRow, writeRow and removeRow, and each of them
 * reads the dataset's current row through typedInput. The supplier search and the instalment plan
 * both run inside run(), and planInstalments refuses to start unless the dataset is in Insert
 * state.
 */
#include "finance/ui/tfcadcap.h"

#include "data/values.h"
#include "finance/ui/party_field.h"
#include "forms/date_field.h"
#include "forms/decimal_field.h"
#include "forms/list_field.h"
#include "forms/memo_field.h"
#include "forms/text_field.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace finance {

using forms::FieldOption;
using platform::MessageIcon;

namespace {

const QString Key = QStringLiteral("CODCAP");
const QString SupplierCode = QStringLiteral("CODFORN");
const QString SupplierName = QStringLiteral("NMFANTFORN");
const QString History = QStringLiteral("DESCRCAP");
const QString Value = QStringLiteral("VLCAP");
const QString DocumentKind = QStringLiteral("TPDOC");
const QString DocumentNumber = QStringLiteral("NRDOC");
const QString Due = QStringLiteral("DTVENC");
const QString Instalment = QStringLiteral("NRPARCATU");
const QString Instalments = QStringLiteral("TOTPARC");
const QString Notes = QStringLiteral("OBS");
const QString Charged = QStringLiteral("VLCOBRADO");
const QString Discount = QStringLiteral("VLDESC");
const QString Surcharge = QStringLiteral("VLACRES");
const QString State = QStringLiteral("SITCAP");

// Gives no date when the variant is invalid or does not convert to a valid QDate, so an empty due
// column reaches PayableInput::due as nullopt rather than as some default date.
std::optional<QDate> dateOf(const QVariant& value)
{
    const QDate d = value.toDate();
    return value.isValid() && d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

TFCadCAP::TFCadCAP(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> payables, Payables& registry,
                   OpenPlan openPlan, Today today, QWidget* parent)
    : AccountRegistryScreen(services, std::move(payables), QStringLiteral("FCadCAP"),
                            {Key, State, Value, Instalment, Instalments}, std::move(today), parent),
      m_registry(registry), m_openPlan(std::move(openPlan))
{
    setObjectName(QStringLiteral("FCadCAP"));
    setTitle(QStringLiteral("CADASTRO DE CONTAS A PAGAR"));
    setSavedMessage(QStringLiteral("Cadastro efetuado com sucesso!"));
    setDeleteQuestion(QStringLiteral("Confirma exclusão?"));
    const forms::FieldOptions readOnly = FieldOption::ReadOnly;

    addFieldBox(QStringLiteral("Conta"), 1, {.row = 0, .column = 0, .rowSpan = 2});
    addTextField(Key, QStringLiteral("Código da Conta"), readOnly);
    // The supplier field binds the name column and keeps the code column beside it; its find
    // button calls findSupplier through run().
    addField<PartyField>(
        SupplierName, QStringLiteral("Fornecedor"), SupplierCode,
        PartyField::Names{"edCODFORN", "edNMFANTFORN", "btLocFornecedor", QStringLiteral("Localizar Fornecedor")},
        std::function<void()>([this] { run([this] { findSupplier(); }); }));
    addTextField(History, QStringLiteral("Histórico"));
    addMoneyField(Value, QStringLiteral("Valor da Conta"));
    addField<forms::ListField>(DocumentKind, QStringLiteral("Tipo de Documento"), payableDocumentKinds(),
                               forms::FieldOptions());
    addTextField(DocumentNumber, QStringLiteral("Número"));
    addDateField(Due, QStringLiteral("Vencimento"));
    addTextField(Instalment, QStringLiteral("Parcela Atual"), readOnly);
    forms::TextField& count = addTextField(Instalments, QStringLiteral("Nº de Parcelas"));
    // The count editor accepts only whole numbers from 0 to 999; the validator is parented to the
    // line edit, so it lives as long as the editor.
    count.lineEdit()->setValidator(new QIntValidator(0, 999, count.lineEdit()));
    addField<forms::MemoField>(Notes, QStringLiteral("Obs."), forms::FieldOptions());
    addStateBox({.row = 0, .column = 1});
    followCharge();

    setSearch({QStringLiteral("CAP"), QStringLiteral("CadCAP"), QStringLiteral("LOCALIZAR CONTAS A PAGAR")});
    setButtons({Button::Insert, Button::Change, Button::Delete, Button::Save, Button::Cancel, Button::Search});
    // planInstalments runs inside run() like the supplier search, and it refuses by throwing
    // OperationError.
    QPushButton* plan = addExtraButton(QStringLiteral("Parcelamento"), "btParcelamento",
                                       [this] { run([this] { planInstalments(); }); });
    plan->setToolTip(QStringLiteral("Parcelar a conta em inserção em dias corridos"));
    setGrid({{Key, QStringLiteral("Código")},
             {Due, QStringLiteral("Vencimento")},
             {SupplierName, QStringLiteral("Fornecedor")},
             {History, QStringLiteral("Histórico")},
             {Instalment, QStringLiteral("Parcela")},
             {Instalments, QStringLiteral("Nº Parcelas")},
             {DocumentNumber, QStringLiteral("Nº Doc.")},
             {Charged, QStringLiteral("Valor Cobrado")},
             {QStringLiteral("SLDDEV"), QStringLiteral("Saldo Devedor")},
             {State, QStringLiteral("Situação")}});
    // The long texts get a readable width, not their columns' whole length.
    const int m = grid()->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // Columns 2, 3 and 6 are the supplier, history and document number entries of the setGrid
    // list; with an 'M' 9 pixels wide they get 144, 162 and 72 pixels.
    grid()->setColumnWidth(2, m * 16);
    grid()->setColumnWidth(3, m * 18);
    grid()->setColumnWidth(6, m * 8);
    // The minimum width is capped at the header's total length plus both frame edges, so the grid
    // never asks for more room than its columns fill.
    grid()->setMinimumWidth(
        qMin(grid()->minimumWidth(), grid()->horizontalHeader()->length() + 2 * grid()->frameWidth()));
}

void TFCadCAP::rowStarted()
{
    // The base start runs first; only a new row is then set to instalment 1 of 1, while a row
    // being changed keeps its stored numbers.
    AccountRegistryScreen::rowStarted();
    if (dataset().state() != data::Dataset::State::Insert)
        return;
    dataset().setValue(Instalment, 1);
    dataset().setValue(Instalments, 1);
}

// Copies the dataset's current row into a PayableInput; empty numeric columns become 0 through
// toInt, and money columns go through data::moneyOf.
PayableInput TFCadCAP::typedInput() const
{
    const data::Dataset& d = dataset();
    PayableInput in;
    in.supplier = d.value(SupplierCode).toInt();
    in.supplierName = d.value(SupplierName).toString();
    in.history = d.value(History).toString();
    in.value = data::moneyOf(d.value(Value));
    in.discount = data::moneyOf(d.value(Discount));
    in.surcharge = data::moneyOf(d.value(Surcharge));
    in.documentKind = d.value(DocumentKind).toString();
    in.documentNumber = d.value(DocumentNumber).toString();
    in.due = dateOf(d.value(Due));
    in.instalments = d.value(Instalments).toInt();
    in.notes = d.value(Notes).toString();
    return in;
}

namespace {

// Maps the input a PayableProblem names to the column whose field should take the focus; a value
// outside the listed cases falls back to History.
QString columnOf(PayableProblem::Input input)
{
    using Input = PayableProblem::Input;
    switch (input) {
    case Input::Supplier:
        return SupplierName;
    case Input::DocumentKind:
        return DocumentKind;
    case Input::DocumentNumber:
        return DocumentNumber;
    case Input::Value:
        return Value;
    case Input::Due:
        return Due;
    case Input::Instalments:
        return Instalments;
    case Input::History:
        return History;
    }
    return History;
}

} // namespace

std::optional<forms::RegisterScreen::Refusal> TFCadCAP::validateRow()
{
    const std::optional<PayableProblem> problem = checkPayable(typedInput());
    if (!problem)
        return std::nullopt;
    // The refusal names the problem text and the focus target of the offending field.
    return Refusal{problem->text, fieldOf(columnOf(problem->input))->focusTarget()};
}

void TFCadCAP::writeRow()
{
    const PayableInput input = typedInput();
    // The add closure returns the new key and the change closure receives the current key; the
    // typed instalment count is passed alongside both.
    writeThrough([&] { return m_registry.add(input); }, [&](qint64 key) { m_registry.change(key, input); },
                 input.instalments);
}

void TFCadCAP::removeRow()
{
    // removeCurrent supplies the current row's key to the registry's remove.
    removeCurrent([this](qint64 key) { m_registry.remove(key); });
}

void TFCadCAP::findSupplier()
{
    // Does nothing outside editing, or when no search service is configured.
    if (!isEditing() || !services().searches)
        return;
    const std::optional<QVariant> key = services().searches->open(
        {QStringLiteral("FORNECEDOR"), QStringLiteral("CadCAP"), QStringLiteral("LOCALIZAR FORNECEDOR")}, this);
    if (!key)
        return;
    // The chosen key is looked up again for its name; when no name comes back the row is left
    // untouched, so code and name are only set together.
    const std::optional<QString> name = supplierName(dataset().connection(), key->toInt());
    if (!name)
        return;
    dataset().setValue(SupplierCode, key->toInt());
    dataset().setValue(SupplierName, *name);
    // load refreshes the supplier field from the values just set, and the focus then moves on to
    // the history.
    fieldOf(SupplierName)->load();
    fieldOf(History)->focusTarget()->setFocus();
}

void TFCadCAP::planInstalments()
{
    // The plan works only on an account being inserted; in any other state it refuses with a
    // warning naming the details to fill in.
    if (dataset().state() != data::Dataset::State::Insert)
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Insira a conta a parcelar: fornecedor, histórico, documento e "
                                                      "valor."));
    PayableInput input = typedInput();
    // The plan sets the due dates and the count.
    input.due = today()();
    // With today's date and a count of 1, no due-date or count problem that checkPayable reports
    // comes from the typed due date or count.
    input.instalments = 1;
    // The focus moves to the offending field before the warning is thrown, because throwing ends
    // the method.
    if (const std::optional<PayableProblem> problem = checkPayable(input)) {
        fieldOf(columnOf(problem->input))->focusTarget()->setFocus();
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"), problem->text);
    }
    PayablePlanTerms account;
    account.supplier = input.supplier;
    account.supplierName = input.supplierName;
    account.documentKind = input.documentKind;
    // Document number and history are trimmed for the plan, while the whole account value goes
    // over as each instalment's value.
    account.documentNumber = input.documentNumber.trimmed();
    account.history = input.history.trimmed();
    account.instalmentValue = input.value;
    // A false return means the plan registered nothing, and the screen stays as it is.
    if (!m_openPlan(account, this))
        return;
    // Once the plan has registered, the screen shows the account whose key is in the row's key
    // column.
    showAccount(dataset().value(Key).toLongLong());
}

} // namespace finance
