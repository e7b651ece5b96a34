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
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace catalogue {

using forms::DecimalKind;
using forms::FieldOption;
using platform::MessageIcon;

namespace {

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

    addTextField(QStringLiteral("CODCLI"), QStringLiteral("Código"), readOnly);
    text("CODBARRAS", "Código de Barras");
    addTextField(QStringLiteral("NMCLI"), QStringLiteral("Nome"), FieldOption::Required);
    text("RG", "RG");
    date(IssueDate, "Data de Emissão");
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
    text("ENDERECO", "Endereço");
    text("NUMERO", "Nº");
    text("CEP", "CEP");
    text("COMPL", "Complemento");
    text("BAIRRO", "Bairro");
    text("UF", "UF");
    text("CIDADE", "Cidade");
    addField<DigitsField>(QStringLiteral("TEL"), QStringLiteral("Telefone"), phoneFormat(), services.messages,
                          forms::FieldOptions());
    addField<DigitsField>(QStringLiteral("CEL"), QStringLiteral("Celular"), mobileFormat(), services.messages,
                          forms::FieldOptions());
    text("EMAIL", "E-mail");
    text("WEBPAGE", "Página Web");
    addField<forms::MemoField>(QStringLiteral("OBS"), QStringLiteral("Observações"), forms::FieldOptions());
    amount("LIMCRED", "Limite");
    amount("CREDUS", "Crédito Usado", readOnly);
    amount("CREDREST", "Crédito Restante", readOnly);
    amount("VL_PG_EM_COMPRAS", "Total em Compras", readOnly);
    date(QStringLiteral("DTCAD"), "Cadastrado em", readOnly);
    addTextField(QStringLiteral("USUARIO"), QStringLiteral("Cadastrado por"), readOnly);

    for (const QString& column : {IssueDate, BirthDate, QStringLiteral("LIMCRED")})
        fieldOf(column)->focusTarget()->installEventFilter(this);

    arrangeFields();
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

void TFCadCliente::arrangeFields()
{
    auto* form = qobject_cast<QFormLayout*>(fieldOf(QStringLiteral("CODCLI"))->editor()->parentWidget()->layout());
    // Moves fields out of the one-column panel into a titled group.
    auto group = [&](const QString& title, std::initializer_list<const char*> columns) {
        auto* box = new QGroupBox(title);
        auto* layout = new QFormLayout(box);
        layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (const char* column : columns) {
            QWidget* editor = fieldOf(QString::fromLatin1(column))->editor();
            const QFormLayout::TakeRowResult row = form->takeRow(editor);
            QWidget* caption = row.labelItem->widget();
            delete row.labelItem;
            delete row.fieldItem;
            if (QLatin1String(column) == QLatin1String("CODBARRAS")) {
                auto* generate = new QPushButton(QStringLiteral("Gerar código de barras"));
                generate->setObjectName(QStringLiteral("btGerarCodBarras"));
                generate->setFocusPolicy(Qt::NoFocus);
                connect(generate, &QPushButton::clicked, this, [this] { run([this] { generateBarcode(); }); });
                auto* line = new QWidget;
                auto* h = new QHBoxLayout(line);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(editor);
                h->addWidget(generate);
                h->addStretch();
                layout->addRow(caption, line);
            } else {
                layout->addRow(caption, editor);
            }
        }
        return box;
    };
    QGroupBox* personal = group(QStringLiteral("Dados Pessoais"),
                                {"CODCLI", "CODBARRAS", "NMCLI", "RG", "DT_EMISS_RG", "CPF", "SEXO", "DT_NASC",
                                 "EST_CIV", "NM_PAI", "NM_MAE", "NM_CONJUGE", "PROFISSAO", "NATURALIDADE"});
    QGroupBox* address =
        group(QStringLiteral("Endereço"), {"ENDERECO", "NUMERO", "CEP", "COMPL", "BAIRRO", "UF", "CIDADE"});
    QGroupBox* contacts = group(QStringLiteral("Contatos"), {"TEL", "CEL", "EMAIL", "WEBPAGE", "OBS"});
    QGroupBox* credit = group(QStringLiteral("Crédito"), {"LIMCRED", "CREDUS", "CREDREST", "VL_PG_EM_COMPRAS"});
    QGroupBox* registered = group(QStringLiteral("Cadastro"), {"DTCAD", "USUARIO"});

    auto* sheet = new QWidget;
    auto* columns = new QGridLayout(sheet);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(personal, 0, 0, 3, 1);
    columns->addWidget(address, 0, 1);
    columns->addWidget(contacts, 1, 1);
    auto* lower = new QWidget;
    auto* h = new QHBoxLayout(lower);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(credit);
    h->addWidget(registered);
    columns->addWidget(lower, 2, 1);
    form->addRow(sheet);
}

void TFCadCliente::rowStarted()
{
    if (dataset().state() != data::Dataset::State::Insert)
        return;
    data::Dataset& d = dataset();
    d.setValue(QStringLiteral("SITUACAO"), QStringLiteral("Ativo"));
    for (const char* column : {"LIMCRED", "CREDUS", "CREDREST", "VL_PG_EM_COMPRAS"})
        d.setValue(QString::fromLatin1(column), QVariant::fromValue(core::Money()));
}

bool TFCadCliente::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isEditing()) {
        if (watched == fieldOf(IssueDate)->focusTarget())
            dateLeft(IssueDate);
        else if (watched == fieldOf(BirthDate)->focusTarget())
            dateLeft(BirthDate);
        else if (watched == fieldOf(QStringLiteral("LIMCRED"))->focusTarget())
            fieldOf(QStringLiteral("CREDREST"))->load(); // the dataset recomputed it
    }
    return RegisterScreen::eventFilter(watched, event);
}

void TFCadCliente::dateLeft(const QString& column)
{
    if (m_warning || !fieldOf(column)->hasValidInput())
        return;
    m_warning = true; // the message box takes the focus: the field is left again
    const auto done = qScopeGuard([this] { m_warning = false; });
    const QDate issued = dataset().value(IssueDate).toDate();
    const QDate born = dataset().value(BirthDate).toDate();
    const std::optional<QString> problem =
        column == IssueDate ? rgIssueDateProblem(issued, born, m_today()) : birthDateProblem(born, issued, m_today());
    if (problem)
        services().messages.show(MessageIcon::Error, QStringLiteral("Erro"), *problem);
}

void TFCadCliente::generateBarcode()
{
    if (!isEditing())
        return;
    dataset().setValue(QStringLiteral("CODBARRAS"), randomCustomerBarcode());
    fieldOf(QStringLiteral("CODBARRAS"))->load();
}

} // namespace catalogue
