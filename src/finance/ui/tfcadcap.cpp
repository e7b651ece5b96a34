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

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace finance {

using core::Money;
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
const QString Paid = QStringLiteral("VLPG");
const QString State = QStringLiteral("SITCAP");
const QString Open = QStringLiteral("ABERTA");

std::optional<QDate> dateOf(const QVariant& value)
{
    const QDate d = value.toDate();
    return value.isValid() && d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

TFCadCAP::TFCadCAP(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> payables, Payables& registry,
                   OpenPlan openPlan, Today today, QWidget* parent)
    : RegisterScreen(services, std::move(payables), QStringLiteral("FCadCAP"), parent)
    , m_registry(registry)
    , m_openPlan(std::move(openPlan))
    , m_today(today ? std::move(today) : Today([] { return QDate::currentDate(); }))
{
    setObjectName(QStringLiteral("FCadCAP"));
    setTitle(QStringLiteral("CADASTRO DE CONTAS A PAGAR"));
    setSavedMessage(QStringLiteral("Cadastro efetuado com sucesso!"));
    setDeleteQuestion(QStringLiteral("Confirma exclusão?"));
    const forms::FieldOptions readOnly = FieldOption::ReadOnly;
    auto money = [this](const QString& column, const char* label, forms::FieldOptions options = {}) {
        addField<forms::DecimalField>(column, QString::fromUtf8(label), forms::DecimalKind::Money, options);
    };
    auto date = [this](const QString& column, const char* label, forms::FieldOptions options = {}) {
        addField<forms::DateField>(column, QString::fromUtf8(label), forms::DateField::Kind::Date, options);
    };

    addTextField(Key, QStringLiteral("Código da Conta"), readOnly);
    addField<PartyField>(SupplierName, QStringLiteral("Fornecedor"), SupplierCode,
                         PartyField::Names{"edCODFORN", "edNMFANTFORN", "btLocFornecedor",
                                           QStringLiteral("Localizar Fornecedor")},
                         std::function<void()>([this] { run([this] { findSupplier(); }); }));
    addTextField(History, QStringLiteral("Histórico"));
    money(Value, "Valor da Conta");
    addField<forms::ListField>(DocumentKind, QStringLiteral("Tipo de Documento"), payableDocumentKinds(),
                               forms::FieldOptions());
    addTextField(DocumentNumber, QStringLiteral("Número"));
    date(Due, "Vencimento");
    addTextField(Instalment, QStringLiteral("Parcela Atual"), readOnly);
    forms::TextField& count = addTextField(Instalments, QStringLiteral("Nº de Parcelas"));
    count.lineEdit()->setValidator(new QIntValidator(0, 999, count.lineEdit()));
    addField<forms::MemoField>(Notes, QStringLiteral("Obs."), forms::FieldOptions());
    money(Charged, "Valor Cobrado da Parcela", readOnly);
    money(Discount, "Descontos", readOnly);
    money(Surcharge, "Acréscimos", readOnly);
    addTextField(State, QStringLiteral("Situação"), readOnly);
    date(QStringLiteral("DTCAD"), "Cadastro", readOnly);
    date(QStringLiteral("DTPGTO"), "Pago em", readOnly);
    for (const QString& column : {Value, Instalments})
        fieldOf(column)->focusTarget()->installEventFilter(this);

    arrangeFields();
    setSearch({QStringLiteral("CAP"), QStringLiteral("CadCAP"), QStringLiteral("LOCALIZAR CONTAS A PAGAR")});
    setButtons({Button::Insert, Button::Change, Button::Delete, Button::Save, Button::Cancel, Button::Search});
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
    grid()->setColumnWidth(2, m * 16);
    grid()->setColumnWidth(3, m * 18);
    grid()->setColumnWidth(6, m * 8);
    grid()->setMinimumWidth(qMin(grid()->minimumWidth(), grid()->horizontalHeader()->length() + 2 * grid()->frameWidth()));
}

void TFCadCAP::arrangeFields()
{
    auto* form = qobject_cast<QFormLayout*>(fieldOf(Key)->editor()->parentWidget()->layout());
    // Moves fields out of the one-column panel into a titled group.
    auto group = [&](const QString& title, std::initializer_list<QString> columns) {
        auto* box = new QGroupBox(title);
        auto* layout = new QFormLayout(box);
        layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (const QString& column : columns) {
            QWidget* editor = fieldOf(column)->editor();
            const QFormLayout::TakeRowResult row = form->takeRow(editor);
            QWidget* caption = row.labelItem->widget();
            delete row.labelItem;
            delete row.fieldItem;
            layout->addRow(caption, editor);
        }
        return box;
    };
    QGroupBox* account = group(QStringLiteral("Conta"), {Key, SupplierName, History, Value, DocumentKind, DocumentNumber,
                                                         Due, Instalment, Instalments, Notes});
    QGroupBox* state = group(QStringLiteral("Situação da Conta"),
                             {Charged, Discount, Surcharge, State, QStringLiteral("DTCAD"), QStringLiteral("DTPGTO")});
    auto* sheet = new QWidget;
    auto* columns = new QGridLayout(sheet);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(account, 0, 0, 2, 1);
    columns->addWidget(state, 0, 1);
    columns->setRowStretch(1, 1);
    form->addRow(sheet);
}

void TFCadCAP::rowStarted()
{
    if (dataset().state() != data::Dataset::State::Insert)
        return;
    dataset().setValue(QStringLiteral("DTCAD"), m_today());
    dataset().setValue(State, Open);
    dataset().setValue(Instalment, 1);
    dataset().setValue(Instalments, 1);
    dataset().setValue(Charged, QVariant::fromValue(Money()));
}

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

QString columnOf(PayableProblem::Input input)
{
    using Input = PayableProblem::Input;
    switch (input) {
    case Input::Supplier: return SupplierName;
    case Input::DocumentKind: return DocumentKind;
    case Input::DocumentNumber: return DocumentNumber;
    case Input::Value: return Value;
    case Input::Due: return Due;
    case Input::Instalments: return Instalments;
    case Input::History: return History;
    }
    return History;
}

} // namespace

std::optional<forms::RegisterScreen::Refusal> TFCadCAP::validateRow()
{
    const std::optional<PayableProblem> problem = checkPayable(typedInput());
    if (!problem)
        return std::nullopt;
    return Refusal{problem->text, fieldOf(columnOf(problem->input))->focusTarget()};
}

void TFCadCAP::writeRow()
{
    const PayableInput input = typedInput();
    qint64 key = dataset().value(Key).toLongLong();
    m_split = false;
    if (dataset().state() == data::Dataset::State::Insert) {
        key = m_registry.add(input);
        m_split = input.instalments > 1;
    } else {
        m_registry.change(key, input);
    }
    showAccount(key);
}

void TFCadCAP::rowSaved()
{
    if (m_split)
        services().messages.show(MessageIcon::Information, QStringLiteral("Informação"),
                                 QStringLiteral("Numero de parcelas gravado com sucesso"));
    m_split = false;
}

void TFCadCAP::removeRow()
{
    m_registry.remove(dataset().value(Key).toLongLong());
    const int row = dataset().currentRow();
    dataset().reopen();
    dataset().setCurrentRow(qMax(0, row - 1));
}

void TFCadCAP::showAccount(qint64 key)
{
    dataset().cancel();
    dataset().reopen();
    dataset().locate(Key, key);
}

bool TFCadCAP::isFieldEditable(const forms::Field& field, data::Dataset::State state) const
{
    // The instalments are set when the account is registered (and split then).
    return field.column() != Instalments || state == data::Dataset::State::Insert;
}

void TFCadCAP::controlsUpdated()
{
    // Only an open account is changed here; a paid one keeps what it was paid with.
    const data::Dataset& d = dataset();
    const bool open = d.isOpen() && d.currentRow() >= 0 && d.fetchedCount() > 0 && d.value(State).toString() == Open;
    if (!isEditing())
        button(Button::Change)->setEnabled(open);
}

void TFCadCAP::findSupplier()
{
    if (!isEditing() || !services().searches)
        return;
    const std::optional<QVariant> key = services().searches->open(
        {QStringLiteral("FORNECEDOR"), QStringLiteral("CadCAP"), QStringLiteral("LOCALIZAR FORNECEDOR")}, this);
    if (!key)
        return;
    const std::optional<QString> name = supplierName(dataset().connection(), key->toInt());
    if (!name)
        return;
    dataset().setValue(SupplierCode, key->toInt());
    dataset().setValue(SupplierName, *name);
    fieldOf(SupplierName)->load();
    fieldOf(History)->focusTarget()->setFocus();
}

void TFCadCAP::recomputeCharged()
{
    data::Dataset& d = dataset();
    // A new account is divided by its instalments (none typed yet: not at all); a registered row holds one instalment.
    const int instalments = d.state() == data::Dataset::State::Insert ? d.value(Instalments).toInt() : 1;
    const Money charged = chargedPerInstalment(data::moneyOf(d.value(Value)), data::moneyOf(d.value(Discount)),
                                               data::moneyOf(d.value(Surcharge)), instalments);
    d.setValue(Charged, QVariant::fromValue(charged));
    d.setValue(QStringLiteral("SLDDEV"), QVariant::fromValue(charged - data::moneyOf(d.value(Paid))));
    fieldOf(Charged)->load();
}

void TFCadCAP::planInstalments()
{
    if (dataset().state() != data::Dataset::State::Insert)
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Insira a conta a parcelar: fornecedor, histórico, documento e "
                                                      "valor."));
    PayableInput input = typedInput();
    // The plan sets the due dates and the count.
    input.due = m_today();
    input.instalments = 1;
    if (const std::optional<PayableProblem> problem = checkPayable(input)) {
        fieldOf(columnOf(problem->input))->focusTarget()->setFocus();
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"), problem->text);
    }
    PayablePlanTerms account;
    account.supplier = input.supplier;
    account.supplierName = input.supplierName;
    account.documentKind = input.documentKind;
    account.documentNumber = input.documentNumber.trimmed();
    account.history = input.history.trimmed();
    account.instalmentValue = input.value;
    if (!m_openPlan(account, this))
        return;
    const qint64 shown = dataset().value(Key).toLongLong();
    dataset().cancel();
    dataset().reopen();
    dataset().locate(Key, shown);
}

bool TFCadCAP::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isEditing() &&
        (watched == fieldOf(Value)->focusTarget() || watched == fieldOf(Instalments)->focusTarget()))
        run([this] { recomputeCharged(); });
    return RegisterScreen::eventFilter(watched, event);
}

} // namespace finance
