#include "users/ui/tfcaduser.h"

#include "forms/screen_catalog.h"
#include "users/user_groups.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/db_error.h"
#include "data/write_error_message.h"
#include "users/access_rights.h"
#include "forms/screen_title.h"
#include "platform/ui/enter_navigation.h"
#include "platform/message_service.h"
#include "platform/password_hash.h"
#include "platform/session.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace users {

using users::RightKind;
using platform::MessageIcon;

namespace {

const QString ScreenName = QStringLiteral("FCadUser");

enum class LetterCase { Upper, Lower };

// Letters typed into the box become capitals (or small letters).
void forceCase(QLineEdit* edit, LetterCase letterCase)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, letterCase](const QString& text) {
        const QString forced = letterCase == LetterCase::Upper ? text.toUpper() : text.toLower();
        if (forced == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(forced);
        edit->setCursorPosition(cursor);
    });
}

QLineEdit* box(const char* name, int maxLength, LetterCase letterCase)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    forceCase(edit, letterCase);
    return edit;
}

QLineEdit* passwordBox(const char* name)
{
    QLineEdit* edit = box(name, users::PasswordMaxLength, LetterCase::Lower);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));
    return edit;
}

QPushButton* button(QHBoxLayout* row, const QString& text, const char* name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Ajuda+Dicas")) + 28);
    row->addWidget(b);
    return b;
}

} // namespace

TFCadUser::TFCadUser(const forms::ScreenServices& services, platform::Session& session,
                     const forms::ScreenCatalog& screens, platform::InstallRoot installRoot, data::DataModule& server,
                     QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_session(session)
    , m_screens(screens)
    , m_root(std::move(installRoot))
    , m_users(server.dts(QStringLiteral("USUARIOS")))
{
    setObjectName(QStringLiteral("FCadUser"));
    setWindowTitle(QStringLiteral("CADASTRO DE USUÁRIO"));

    auto* title = forms::makeScreenTitle(QStringLiteral("CADASTRO DE USUÁRIO"));

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgUsuarios"));
    auto* model = new data::DatasetModel(m_users,
                                         {
                                             {QStringLiteral("NMCOMPLETO"), QStringLiteral("Nome do Usuário")},
                                             {QStringLiteral("LOGIN"), QStringLiteral("Login")},
                                             {QStringLiteral("TPUSER"), QStringLiteral("Tipo de Usuário")},
                                             {QStringLiteral("STATUS"), QStringLiteral("Status")},
                                         },
                                         this);
    m_grid->setModel(model);
    model->linkSelection(m_grid->selectionModel());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setColumnWidth(0, 260);
    m_grid->setColumnWidth(1, 120);
    m_grid->setColumnWidth(2, 130);
    m_grid->setMinimumSize(620, 220);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    m_name = box("edNome", 50, LetterCase::Upper);
    m_name->setMinimumWidth(320);
    m_login = box("edLogin", users::LoginMaxLength, LetterCase::Lower);
    m_group = new QComboBox;
    m_group->setObjectName(QStringLiteral("cbTipo"));
    m_group->addItems({users::Administrator, users::User});
    m_password = passwordBox("edSenha");
    m_confirmation = passwordBox("edConfSenha");

    auto* panel = new QGroupBox(QStringLiteral("Dados do Usuário"));
    panel->setObjectName(QStringLiteral("pnlDados"));
    m_panel = panel;
    auto* form = new QFormLayout(panel);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Nome Completo:"), m_name);
    form->addRow(QStringLiteral("Usuário:"), m_login);
    form->addRow(QStringLiteral("Tipo de Usuário:"), m_group);
    form->addRow(QStringLiteral("Senha:"), m_password);
    form->addRow(QStringLiteral("Confirmar Senha:"), m_confirmation);

    auto* buttons = new QHBoxLayout;
    m_insertButton = button(buttons, QStringLiteral("Inserir"), "btInserir");
    m_saveButton = button(buttons, QStringLiteral("Salvar"), "btSalvar");
    m_deleteButton = button(buttons, QStringLiteral("Excluir"), "btExcluir");
    m_cancelButton = button(buttons, QStringLiteral("Cancelar"), "btCancelar");
    buttons->addStretch();
    QPushButton* helpButton = button(buttons, QStringLiteral("Ajuda+Dicas"), "btAjuda");

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    body->setSpacing(10);
    body->addWidget(m_grid);
    body->addWidget(panel);
    body->addLayout(buttons);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 12);
    root->setSpacing(10);
    root->addWidget(title);
    root->addLayout(body);

    m_popup = new QMenu(this);
    m_activate = m_popup->addAction(QStringLiteral("Ativar Usuário"));
    m_activate->setObjectName(QStringLiteral("mnuAtivar"));
    m_deactivate = m_popup->addAction(QStringLiteral("Inativar Usuário"));
    m_deactivate->setObjectName(QStringLiteral("mnuInativar"));
    m_popup->addSeparator();
    m_changeData = m_popup->addAction(QStringLiteral("Alterar Dados"));
    m_changeData->setObjectName(QStringLiteral("mnuAlterarDados"));

    connect(m_insertButton, &QPushButton::clicked, this, &TFCadUser::insertRow);
    connect(m_saveButton, &QPushButton::clicked, this, &TFCadUser::saveRow);
    connect(m_deleteButton, &QPushButton::clicked, this, &TFCadUser::deleteRow);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFCadUser::cancelEdits);
    connect(helpButton, &QPushButton::clicked, this, &TFCadUser::showHelp);
    connect(m_activate, &QAction::triggered, this, [this] { setStatus(users::Active); });
    connect(m_deactivate, &QAction::triggered, this, [this] { setStatus(users::Inactive); });
    connect(m_changeData, &QAction::triggered, this, &TFCadUser::changeData);
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_grid->indexAt(at);
        if (!index.isValid())
            return;
        m_grid->selectRow(index.row());
        updatePopup();
        m_popup->exec(m_grid->viewport()->mapToGlobal(at));
    });
    connect(m_login, &QLineEdit::editingFinished, this, &TFCadUser::loginLeft);
    connect(m_name, &QLineEdit::editingFinished, this, &TFCadUser::nameLeft);

    connect(&m_users, &data::Dataset::stateChanged, this, &TFCadUser::updateControls);
    connect(&m_users, &data::Dataset::currentRowChanged, this, &TFCadUser::updatePopup);
    connect(&m_users, &data::Dataset::rowChanged, this, &TFCadUser::updatePopup);
    connect(&m_users, &data::Dataset::rowsReset, this, &TFCadUser::updateControls);
    connect(&m_users, &data::Dataset::rowInserted, this, &TFCadUser::updateControls);
    connect(&m_users, &data::Dataset::rowRemoved, this, &TFCadUser::updateControls);

    platform::EnterNavigation::install(this);
    clearBoxes();
    updateControls();
}

TFCadUser::~TFCadUser()
{
    // The dataset is shared: it must not stay in edit after the screen is gone.
    if (isEditing())
        m_users.cancel();
}

void TFCadUser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    attempt([this] { m_users.isOpen() ? m_users.reopen() : m_users.open(); }, false);
    updateControls();
    m_insertButton->setFocus();
}

bool TFCadUser::isEditing() const
{
    return m_users.state() == data::Dataset::State::Insert || m_users.state() == data::Dataset::State::Edit;
}

bool TFCadUser::actsAsUserGroup() const
{
    return m_services.session.userGroup() == users::User;
}

bool TFCadUser::ownRowSelected() const
{
    return m_users.currentRow() >= 0 && m_users.value(QStringLiteral("LOGIN")).toString() == m_services.session.login();
}

void TFCadUser::updateControls()
{
    const bool editing = isEditing();
    const bool hasRows = m_users.isOpen() && m_users.currentRow() >= 0;
    m_insertButton->setEnabled(!editing);
    m_deleteButton->setEnabled(!editing && hasRows);
    m_saveButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
    m_panel->setEnabled(editing);
    m_grid->setEnabled(!editing);
    // Only an administrator chooses a user's group.
    m_group->setEnabled(!(editing && actsAsUserGroup()));
    updatePopup();
}

void TFCadUser::updatePopup()
{
    const bool browsingRow = !isEditing() && m_users.isOpen() && m_users.currentRow() >= 0;
    if (actsAsUserGroup()) {
        m_activate->setEnabled(false);
        m_deactivate->setEnabled(false);
        m_changeData->setEnabled(browsingRow && ownRowSelected());
        return;
    }
    const QString status = browsingRow ? m_users.value(QStringLiteral("STATUS")).toString() : QString();
    m_activate->setEnabled(browsingRow && status == users::Inactive);
    m_deactivate->setEnabled(browsingRow && status == users::Active);
    m_changeData->setEnabled(browsingRow);
}

void TFCadUser::clearBoxes()
{
    const QSignalBlocker blockName(m_name);
    const QSignalBlocker blockLogin(m_login);
    m_name->clear();
    m_login->clear();
    m_group->setCurrentIndex(-1);
    m_password->clear();
    m_confirmation->clear();
}

void TFCadUser::warn(const QString& text, QWidget* focus)
{
    m_services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), text);
    if (focus)
        focus->setFocus();
}

bool TFCadUser::attempt(const std::function<void()>& operation, bool deleting)
{
    try {
        operation();
        return true;
    } catch (const data::DbError& error) {
        const auto message = data::writeErrorMessage(
            error, deleting ? data::WriteOperation::Delete : data::WriteOperation::Post, data::Role::Server,
            m_users.table());
        if (message)
            m_services.messages.show(MessageIcon::Error, message->caption, message->text);
        else
            m_services.messages.show(MessageIcon::Error, QStringLiteral("Erro"), error.text());
        return false;
    }
}

std::optional<bool> TFCadUser::valueTaken(const QString& column, const QString& value) const
{
    // column comes from this screen's fixed list, never from input.
    QString sql = QStringLiteral("select count(*) from USUARIOS where %1 = ?").arg(column);
    QVariantList params{value};
    if (m_users.state() == data::Dataset::State::Edit) {
        sql += QStringLiteral(" and CODUSER <> ?");
        params << m_users.value(QStringLiteral("CODUSER"));
    }
    try {
        return m_users.connection().queryValue(sql, params).toInt() > 0;
    } catch (const data::DbError& error) {
        m_services.messages.show(MessageIcon::Error, QStringLiteral("Erro"), error.text());
        return std::nullopt;
    }
}

void TFCadUser::insertRow()
{
    if (isEditing() || !users::checkRight(m_services.rights, m_services.messages, RightKind::Insert, ScreenName))
        return;
    clearBoxes();
    if (actsAsUserGroup())
        m_group->setCurrentIndex(m_group->findText(users::User));
    if (attempt([this] { m_users.insert(); }, false))
        m_name->setFocus();
}

void TFCadUser::changeData()
{
    if (isEditing() || m_users.currentRow() < 0)
        return;
    if (actsAsUserGroup() && !ownRowSelected())
        return;
    if (!users::checkRight(m_services.rights, m_services.messages, RightKind::Change, ScreenName))
        return;
    clearBoxes();
    {
        const QSignalBlocker blockName(m_name);
        const QSignalBlocker blockLogin(m_login);
        m_name->setText(m_users.value(QStringLiteral("NMCOMPLETO")).toString());
        m_login->setText(m_users.value(QStringLiteral("LOGIN")).toString());
        m_group->setCurrentIndex(m_group->findText(m_users.value(QStringLiteral("TPUSER")).toString()));
    }
    if (attempt([this] { m_users.edit(); }, false))
        m_name->setFocus();
}

void TFCadUser::loginLeft()
{
    if (m_checkingBox || m_users.state() != data::Dataset::State::Insert || m_login->text().isEmpty())
        return;
    m_checkingBox = true;
    if (valueTaken(QStringLiteral("LOGIN"), m_login->text()).value_or(false)) {
        warn(QStringLiteral("Login já cadastrado!"), m_login);
        m_login->clear();
    }
    m_checkingBox = false;
}

void TFCadUser::nameLeft()
{
    if (m_checkingBox || m_users.state() != data::Dataset::State::Insert || m_name->text().isEmpty())
        return;
    m_checkingBox = true;
    if (valueTaken(QStringLiteral("NMCOMPLETO"), m_name->text()).value_or(false)) {
        warn(QStringLiteral("Nome já cadastrado!"), m_name);
        m_name->clear();
    }
    m_checkingBox = false;
}

void TFCadUser::saveRow()
{
    if (!isEditing())
        return;
    if (m_name->text().trimmed().isEmpty())
        return warn(QStringLiteral("Campo Nome Completo não informado!"), m_name);
    if (m_login->text().trimmed().isEmpty())
        return warn(QStringLiteral("Campo Login não informado!"), m_login);
    if (m_group->currentIndex() < 0)
        return warn(QStringLiteral("Campo Tipo de Usuário não informado!"), m_group);
    if (m_password->text().isEmpty())
        return warn(QStringLiteral("Campo Senha não informado!"), m_password);
    if (m_confirmation->text().isEmpty())
        return warn(QStringLiteral("Campo Confirmação de Senha não informado!"), m_confirmation);
    if (m_password->text() != m_confirmation->text())
        return warn(QStringLiteral("Senha e Confirmação de Senha não conferem!"), m_password);
    const std::optional<bool> loginTaken = valueTaken(QStringLiteral("LOGIN"), m_login->text());
    if (!loginTaken)
        return;
    if (*loginTaken)
        return warn(QStringLiteral("Login já cadastrado!"), m_login);

    const bool changing = m_users.state() == data::Dataset::State::Edit;
    // A user of the group "Usuário" changes only their own data, and never
    // puts anyone (a new user included) into another group.
    if (changing && actsAsUserGroup() && !ownRowSelected())
        return;
    const QString group = actsAsUserGroup() ? users::User : m_group->currentText();
    const QString passwordHash = platform::hashPassword(m_password->text());
    const bool ownRow = changing && ownRowSelected();
    const bool posted = attempt(
        [&] {
            m_users.setValue(QStringLiteral("NMCOMPLETO"), m_name->text());
            m_users.setValue(QStringLiteral("TPUSER"), group);
            m_users.setValue(QStringLiteral("LOGIN"), m_login->text());
            m_users.setValue(QStringLiteral("SENHA"), passwordHash);
            m_users.setValue(QStringLiteral("DTCAD"), QDate::currentDate());
            m_users.setValue(QStringLiteral("HRCAD"), QTime::currentTime());
            m_users.post();
        },
        false);
    if (!posted)
        return;
    // The session follows a change of one's own login, so the row stays recognised as one's own.
    if (ownRow)
        m_session.setLogin(m_users.value(QStringLiteral("LOGIN")).toString());
    clearBoxes();
    m_insertButton->setFocus();
    m_services.messages.show(MessageIcon::Information, QStringLiteral("Informação"),
                             QStringLiteral("Cadastro efetuado com sucesso!"));
}

void TFCadUser::deleteRow()
{
    if (isEditing() || m_users.currentRow() < 0)
        return;
    if (!users::checkRight(m_services.rights, m_services.messages, RightKind::Delete, ScreenName))
        return;
    if (!m_services.messages.ask(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Confirma Exclusão?"),
                                 platform::DefaultButton::No))
        return;
    if (ownRowSelected()) {
        m_services.messages.show(MessageIcon::Warning, QStringLiteral("Exclusão não realizada"),
                                 QStringLiteral("O usuário selecionado encontra-se logado no sistema!"));
        return;
    }
    attempt([this] { m_users.remove(); }, true);
}

void TFCadUser::cancelEdits()
{
    if (isEditing())
        m_users.cancel();
    clearBoxes();
    m_insertButton->setFocus();
}

void TFCadUser::setStatus(const QString& status)
{
    if (isEditing() || m_users.currentRow() < 0 || actsAsUserGroup())
        return;
    if (m_users.value(QStringLiteral("STATUS")).toString() == status)
        return;
    if (!users::checkRight(m_services.rights, m_services.messages, RightKind::Change, ScreenName))
        return;
    const bool posted = attempt(
        [&] {
            m_users.edit();
            m_users.setValue(QStringLiteral("STATUS"), status);
            m_users.post();
        },
        false);
    if (!posted && isEditing())
        m_users.cancel();
}

void TFCadUser::showHelp()
{
    forms::ScreenRequest request{QStringLiteral("TFTips"), this};
    request.title = QStringLiteral("CADASTRO DE USUÁRIOS");
    request.document = m_root.entry(QStringLiteral("Ajuda/caduser.html"));
    m_screens.open(request);
}

void TFCadUser::reject()
{
    if (isEditing()) {
        if (!m_services.messages.ask(MessageIcon::Warning, QStringLiteral("Atenção"),
                                     QStringLiteral("Deseja sair sem salvar as alterações?"),
                                     platform::DefaultButton::Yes))
            return;
        m_users.cancel();
    }
    QDialog::reject();
}

} // namespace users
