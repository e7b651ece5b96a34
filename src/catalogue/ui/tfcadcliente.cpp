/*
 * The customer register screen. The constructor lays out the CLIENTE fields in five boxes, sets
 * the search, buttons and browse grid, and watches focus-out on the two dates and the credit
 * limit. rowStarted fills the defaults of a new row, and eventFilter runs the date checks and
 * reloads the remaining credit once the limit is left. generateBarcode writes
 * randomCustomerBarcode() into CODBARRAS. The Today function supplies the date the checks compare
 * against.
 */
#include "catalogue/ui/tfcadcliente.h"

#include "catalogue/customer_checks.h"
#include "catalogue/ui/digits_field.h"
#include "core/money.h"
#include "forms/date_field.h"
#include "forms/decimal_field.h"
#include "forms/list_field.h"
#include "forms/memo_field.h"
#include "forms/text_field.h"
#include "platform/message_service.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace catalogue {

using forms::DecimalKind;
using forms::FieldOption;
using platform::MessageIcon;

namespace {

// Column names shared by the constructor, the event filter and dateLeft.
const QString IssueDate = QStringLiteral("DT_EMISS_RG");
const QString BirthDate = QStringLiteral("DT_NASC");

} // namespace

TFCadCliente::TFCadCliente(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> customers, Today today,
                           QWidget* parent)
    : RegisterScreen(services, std::move(customers), QStringLiteral("FCadCliente"), parent),
      m_today(today ? std::move(today) : Today([] { return QDate::currentDate(); }))
{
    setObjectName(QStringLiteral("FCadCliente"));
    setTitle(QStringLiteral("CADASTRO DE CLIENTE"));

    const forms::FieldOptions readOnly = FieldOption::ReadOnly;
    // Local helpers: columns are plain Latin-1 names, and labels are UTF-8 literals so their
    // accents are kept.
    auto text = [this](const char* column, const char* label) {
        addTextField(QString::fromLatin1(column), QString::fromUtf8(label));
    };
    auto date = [this](const QString& column, const char* label, forms::FieldOptions options = {}) {
        addField<forms::DateField>(column, QString::fromUtf8(label), forms::DateField::Kind::Date, options);
    };
    auto amount = [this](const char* column, const char* label, forms::FieldOptions options = {}) {
        addField<forms::DecimalField>(QString::fromLatin1(column), QString::fromUtf8(label), DecimalKind::Money,
                                      options);
    };

    // Box placement: "Dados Pessoais" sits at row 0, column 0 and spans three rows, while the
    // other boxes fill columns 1 and 2 on rows 0 to 2.
    addFieldBox(QStringLiteral("Dados Pessoais"), 1, {.row = 0, .column = 0, .rowSpan = 3});
    addTextField(QStringLiteral("CODCLI"), QStringLiteral("Código"), readOnly);
    text("CODBARRAS", "Código de Barras");
    auto* generate = new QPushButton(QStringLiteral("Gerar código de barras"));
    generate->setObjectName(QStringLiteral("btGerarCodBarras"));
    generate->setFocusPolicy(Qt::NoFocus);
    // The click runs through run(), and generateBarcode itself does nothing unless the screen is
    // editing.
    connect(generate, &QPushButton::clicked, this, [this] { run([this] { generateBarcode(); }); });
    addBeside(QStringLiteral("CODBARRAS"), generate);
    addTextField(QStringLiteral("NMCLI"), QStringLiteral("Nome"), FieldOption::Required);
    text("RG", "RG");
    date(IssueDate, "Data de Emissão");
    // The CPF is checked on leaving the box; TEL and CEL below use the phone masks, which have no
    // check.
    addField<DigitsField>(QStringLiteral("CPF"), QStringLiteral("CPF"), cpfFormat(), services.messages,
                          forms::FieldOptions());
    addField<forms::ListField>(QStringLiteral("SEXO"), QStringLiteral("Sexo"),
                               QStringList{QStringLiteral("M"), QStringLiteral("F")}, forms::FieldOptions());
    date(BirthDate, "Data de Nascimento");
    addField<forms::ListField>(QStringLiteral("EST_CIV"), QStringLiteral("Estado Civil"),
                               QStringList{QStringLiteral("Solteiro(a)"), QStringLiteral("Casado(a)"),
                                           QStringLiteral("Viúvo(a)"), QStringLiteral("Amasiado(a)"),
                                           QStringLiteral("Desquitado(a)")},
                               forms::FieldOptions());
    text("NM_PAI", "Nome do Pai");
    text("NM_MAE", "Nome da Mãe");
    text("NM_CONJUGE", "Cônjuge");
    text("PROFISSAO", "Profissão");
    text("NATURALIDADE", "Naturalidade");
    addFieldBox(QStringLiteral("Endereço"), 1, {.row = 0, .column = 1, .columnSpan = 2});
    text("ENDERECO", "Endereço");
    text("NUMERO", "Nº");
    text("CEP", "CEP");
    text("COMPL", "Complemento");
    text("BAIRRO", "Bairro");
    text("UF", "UF");
    text("CIDADE", "Cidade");
    addFieldBox(QStringLiteral("Contatos"), 1, {.row = 1, .column = 1, .columnSpan = 2});
    addField<DigitsField>(QStringLiteral("TEL"), QStringLiteral("Telefone"), phoneFormat(), services.messages,
                          forms::FieldOptions());
    addField<DigitsField>(QStringLiteral("CEL"), QStringLiteral("Celular"), mobileFormat(), services.messages,
                          forms::FieldOptions());
    text("EMAIL", "E-mail");
    text("WEBPAGE", "Página Web");
    addField<forms::MemoField>(QStringLiteral("OBS"), QStringLiteral("Observações"), forms::FieldOptions());
    addFieldBox(QStringLiteral("Crédito"), 1, {.row = 2, .column = 1});
    amount("LIMCRED", "Limite");
    // Credit used, remaining credit and purchase total are read-only here; CREDREST is reloaded by
    // the event filter after LIMCRED is left.
    amount("CREDUS", "Crédito Usado", readOnly);
    amount("CREDREST", "Crédito Restante", readOnly);
    amount("VL_PG_EM_COMPRAS", "Total em Compras", readOnly);
    addFieldBox(QStringLiteral("Cadastro"), 1, {.row = 2, .column = 2});
    date(QStringLiteral("DTCAD"), "Cadastrado em", readOnly);
    addTextField(QStringLiteral("USUARIO"), QStringLiteral("Cadastrado por"), readOnly);

    // The screen filters the focus events of these three editors; each column must already have
    // been added above for fieldOf to find it.
    for (const QString& column : {IssueDate, BirthDate, QStringLiteral("LIMCRED")})
        fieldOf(column)->focusTarget()->installEventFilter(this);

    setSearch({QStringLiteral("CLIENTE"), QStringLiteral("CadCliente"), QStringLiteral("LOCALIZAR CLIENTE")});
    setButtons({Button::Insert, Button::Change, Button::Delete, Button::Save, Button::Cancel, Button::Search});
    setGrid({{QStringLiteral("CODCLI"), QStringLiteral("Código")},
             {QStringLiteral("NMCLI"), QStringLiteral("Nome")},
             {QStringLiteral("CPF"), QStringLiteral("CPF")},
             {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
             {QStringLiteral("TEL"), QStringLiteral("Telefone")},
             {QStringLiteral("LIMCRED"), QStringLiteral("Limite")},
             {QStringLiteral("CREDREST"), QStringLiteral("Crédito Restante")}});
}

void TFCadCliente::rowStarted()
{
    // Defaults are set only for a new row; editing an existing customer keeps its values.
    if (dataset().state() != data::Dataset::State::Insert)
        return;
    data::Dataset& d = dataset();
    d.setValue(QStringLiteral("SITUACAO"), QStringLiteral("Ativo"));
    // The four money columns start at a default core::Money rather than at NULL.
    for (const char* column : {"LIMCRED", "CREDUS", "CREDREST", "VL_PG_EM_COMPRAS"})
        d.setValue(QString::fromLatin1(column), QVariant::fromValue(core::Money()));
}

bool TFCadCliente::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only while editing; in browse mode, leaving these fields does nothing here.
    if (event->type() == QEvent::FocusOut && isEditing()) {
        if (watched == fieldOf(IssueDate)->focusTarget())
            dateLeft(IssueDate);
        else if (watched == fieldOf(BirthDate)->focusTarget())
            dateLeft(BirthDate);
        else if (watched == fieldOf(QStringLiteral("LIMCRED"))->focusTarget())
            fieldOf(QStringLiteral("CREDREST"))->load(); // the dataset recomputed it
    }
    // Always passes the event on, so the fields still handle their own focus out.
    return RegisterScreen::eventFilter(watched, event);
}

void TFCadCliente::dateLeft(const QString& column)
{
    // m_warning stops the nested check raised when the error box takes the focus. Input that is
    // not a valid date skips the check.
    if (m_warning || !fieldOf(column)->hasValidInput())
        return;
    m_warning = true; // the message box takes the focus: the field is left again
    const auto done = qScopeGuard([this] { m_warning = false; });
    // Both dates are read from the dataset, so each check sees the other date as it is stored.
    const QDate issued = dataset().value(IssueDate).toDate();
    const QDate born = dataset().value(BirthDate).toDate();
    const std::optional<QString> problem =
        column == IssueDate ? rgIssueDateProblem(issued, born, m_today()) : birthDateProblem(born, issued, m_today());
    if (problem)
        services().messages.show(MessageIcon::Error, QStringLiteral("Erro"), *problem);
}

void TFCadCliente::generateBarcode()
{
    // Outside editing, the button does nothing.
    if (!isEditing())
        return;
    dataset().setValue(QStringLiteral("CODBARRAS"), randomCustomerBarcode());
    // Reloads the field so the new code is shown at once.
    fieldOf(QStringLiteral("CODBARRAS"))->load();
}

} // namespace catalogue
