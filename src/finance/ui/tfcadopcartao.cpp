/*
 * Builds the card-operator register over OPCARTAO, with the brand name, a credit/debit radio pair
 * standing in for TPCARTAO, the fee and the payment days. Checking a type while editing writes it
 * to the row, blanks the fee and days, and enables days only for credit. showType works the other
 * way, setting the radios from the row whenever the controls update, and m_showing keeps its
 * toggles from reaching typeChosen. Validation reads the fee and days from the editors' text,
 * beforePost turns the days text into the stored number, and leaving the days field with "0" on a
 * credit card asks for confirmation.
 */
#include "finance/ui/tfcadopcartao.h"

#include "finance/card_operators.h"
#include "forms/decimal_field.h"
#include "forms/text_field.h"
#include "platform/message_service.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

namespace finance {

using forms::FieldOption;
using platform::MessageIcon;

namespace {

const QString Name = QStringLiteral("NMBANDEIRA");
const QString Type = QStringLiteral("TPCARTAO");
const QString Fee = QStringLiteral("TX_ADM");
const QString Days = QStringLiteral("NR_DIAS");

// An editor that is not a QLineEdit gives empty text, which validation then sees as blank.
QString textOf(QWidget* editor)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    return edit ? edit->text() : QString();
}

} // namespace

TFCadOpCartao::TFCadOpCartao(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> operators,
                             QWidget* parent)
    : RegisterScreen(services, std::move(operators), QStringLiteral("FCadOpCartao"), parent)
{
    setObjectName(QStringLiteral("FCadOpCartao"));
    setTitle(QStringLiteral("CADASTRO DE CARTÕES"));
    setDeleteQuestion(QStringLiteral("Confirma a exclusão?"));

    addTextField(Name, QStringLiteral("Cartão"));
    auto* types = new QGroupBox;
    auto* row = new QHBoxLayout(types);
    m_credit = new QRadioButton(CreditCard);
    m_credit->setObjectName(QStringLiteral("rbCredito"));
    m_debit = new QRadioButton(DebitCard);
    m_debit->setObjectName(QStringLiteral("rbDebito"));
    m_types = new QButtonGroup(types);
    m_types->addButton(m_credit);
    m_types->addButton(m_debit);
    row->addWidget(m_credit);
    row->addWidget(m_debit);
    row->addStretch();
    addPanelRow(QStringLiteral("Tipo de Cartão"), types);
    // Unchecking a button also emits toggled(false); only the button turning on calls typeChosen.
    connect(m_credit, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            typeChosen(CreditCard);
    });
    connect(m_debit, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            typeChosen(DebitCard);
    });
    addField<forms::DecimalField>(Fee, QStringLiteral("Taxa (%)"), forms::DecimalKind::Percentage,
                                  forms::FieldOptions());
    forms::TextField& days = addTextField(Days, QStringLiteral("Prazo Pgto (Dias)"));
    // The validator only lets through integers from 0 to 9999 while typing. The event filter lets
    // daysLeft run when the field loses focus.
    days.lineEdit()->setValidator(new QIntValidator(0, 9999, days.lineEdit()));
    days.lineEdit()->installEventFilter(this);

    setGrid({{Name, QStringLiteral("Cartão")},
             {Type, QStringLiteral("Tipo")},
             {Fee, QStringLiteral("% Adm.")},
             {Days, QStringLiteral("Prazo (Dias)")}},
            GridPlacement::AboveFields);
}

void TFCadOpCartao::typeChosen(const QString& type)
{
    // While showType sets the radios from the row, m_showing stops this handler from clearing that
    // row's fee and days.
    if (m_showing || !isEditing())
        return;
    data::Dataset& d = dataset();
    d.setValue(Type, type);
    // Switching type blanks both fee and days; for example, changing "Crédito" to "Débito" empties
    // both fields and disables the days editor.
    d.setValue(Fee, QVariant());
    d.setValue(Days, QVariant());
    fieldOf(Fee)->load();
    fieldOf(Days)->load();
    editorOf(Days)->setEnabled(type == CreditCard);
}

void TFCadOpCartao::showType()
{
    m_showing = true;
    const auto done = qScopeGuard([this] { m_showing = false; });
    // With no current row and no edit in progress the type is empty, so both radios end unchecked
    // and days stays enabled.
    const QString type = dataset().currentRow() >= 0 || isEditing() ? dataset().value(Type).toString() : QString();
    // Neither checked for a row without its type.
    m_types->setExclusive(false);
    m_credit->setChecked(type == CreditCard);
    m_debit->setChecked(type == DebitCard);
    m_types->setExclusive(true);
    // Days is disabled only for debit; a row without a type leaves it enabled.
    editorOf(Days)->setEnabled(type != DebitCard);
}

void TFCadOpCartao::rowStarted()
{
    // A new row starts with 0 days; a row being changed keeps its stored value.
    if (dataset().state() == data::Dataset::State::Insert)
        dataset().setValue(Days, 0);
}

void TFCadOpCartao::controlsUpdated() { showType(); }

std::optional<forms::RegisterScreen::Refusal> TFCadOpCartao::validateRow()
{
    // Fee and days are passed as the editors' text rather than dataset values, so
    // checkCardOperator sees exactly what was typed.
    const CardOperatorInput input{dataset().value(Name).toString(), dataset().value(Type).toString(),
                                  textOf(editorOf(Fee)), textOf(editorOf(Days))};
    const std::optional<CardOperatorProblem> problem = checkCardOperator(input);
    if (!problem)
        return std::nullopt;
    QWidget* focus = nullptr;
    switch (problem->input) {
    case CardOperatorProblem::Input::Name:
        focus = editorOf(Name);
        break;
    case CardOperatorProblem::Input::Type:
        // A missing type focuses the credit radio.
        focus = m_credit;
        break;
    case CardOperatorProblem::Input::Fee:
        focus = editorOf(Fee);
        break;
    case CardOperatorProblem::Input::Days:
        focus = editorOf(Days);
        break;
    }
    return Refusal{problem->text, focus};
}

void TFCadOpCartao::beforePost()
{
    const QString days = textOf(editorOf(Days)).trimmed();
    // Debit or blank text stores null; otherwise the trimmed digits become an integer, for example
    // " 30 " becomes 30.
    dataset().setValue(Days, dataset().value(Type).toString() == DebitCard || days.isEmpty() ? QVariant()
                                                                                             : QVariant(days.toInt()));
}

bool TFCadOpCartao::eventFilter(QObject* watched, QEvent* event)
{
    // Only the days editor losing focus is handled here; every event is still passed on to the
    // base filter.
    if (watched == editorOf(Days) && event->type() == QEvent::FocusOut)
        daysLeft();
    return RegisterScreen::eventFilter(watched, event);
}

void TFCadOpCartao::daysLeft()
{
    // The question is asked only while editing a credit card whose trimmed text is exactly "0";
    // text such as "00" does not match. m_asking stops a second question while the first is still
    // open.
    if (m_asking || !isEditing() || dataset().value(Type).toString() != CreditCard ||
        textOf(editorOf(Days)).trimmed() != QLatin1String("0"))
        return;
    m_asking = true; // the question takes the focus: the field is left again
    const auto done = qScopeGuard([this] { m_asking = false; });
    const bool confirmed = services().messages.ask(
        MessageIcon::Question, QStringLiteral("Atenção"),
        QStringLiteral("Este prazo informado significa que cada venda\r\nrealizada será paga no mesmo dia por esta "
                       "bandeira.\r\n\r\nVocê confirma este prazo?"),
        platform::DefaultButton::Yes);
    // Declining puts focus back on days; accepting keeps the 0.
    if (!confirmed)
        editorOf(Days)->setFocus();
}

} // namespace finance
