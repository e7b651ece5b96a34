/*
 * Screen for the users: a grid of USUARIOS above a panel of fields and two unbound password boxes.
 * The RegisterScreen overrides check and write rows, while every change goes through UserAccounts
 * and is followed by showUser, which rereads the dataset and stands on the user again. The
 * session's group decides what may be edited and which pop-up entries are enabled.
 */
#include "users/ui/tfcaduser.h"

#include "data/dataset.h"
#include "forms/letter_case.h"
#include "forms/list_field.h"
#include "forms/screen_catalog.h"
#include "forms/text_field.h"
#include "platform/message_service.h"
#include "platform/session.h"
#include "users/user_accounts.h"
#include "users/user_groups.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

namespace users {

using Button = forms::RegisterScreen::Button;
using forms::FieldOption;
using platform::MessageIcon;

namespace {

// CODUSER names the row: currentUser reads it and showUser locates by it.
const QString Key = QStringLiteral("CODUSER");

// Password boxes are not dataset fields; they keep their text in lower case and share the length
// limit of the login screen.
QLineEdit* passwordBox(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(PasswordMaxLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));
    forms::keepInLetterCase(edit, forms::LetterCase::Lower);
    return edit;
}

} // namespace

TFCadUser::TFCadUser(const forms::ScreenServices& services, UserAccounts& accounts, const forms::ScreenCatalog& screens,
                     platform::InstallRoot root, std::unique_ptr<data::Dataset> users, QWidget* parent)
    : RegisterScreen(services, std::move(users), QStringLiteral("FCadUser"), parent), m_accounts(accounts),
      m_screens(screens), m_root(std::move(root))
{
    setObjectName(QStringLiteral("FCadUser"));
    setTitle(QStringLiteral("CADASTRO DE USUÁRIO"));
    setSeparatorVisible(false);
    // With rows hidden while browsing, the panel fills only on insert or "Alterar Dados".
    setRowShownWhileBrowsing(false);

    setGrid(
        {
            {QStringLiteral("NMCOMPLETO"), QStringLiteral("Nome do Usuário")},
            {QStringLiteral("LOGIN"), QStringLiteral("Login")},
            {QStringLiteral("TPUSER"), QStringLiteral("Tipo de Usuário")},
            {QStringLiteral("STATUS"), QStringLiteral("Status")},
        },
        GridPlacement::AboveFields);
    grid()->setObjectName(QStringLiteral("dbgUsuarios"));
    grid()->setColumnWidth(0, 260);
    grid()->setColumnWidth(1, 120);
    grid()->setColumnWidth(2, 130);
    grid()->setMinimumSize(620, 220);
    grid()->verticalHeader()->resetDefaultSectionSize();

    setPanelTitle(QStringLiteral("Dados do Usuário"));
    m_password = passwordBox("edSenha");
    m_confirmation = passwordBox("edConfSenha");
    m_name = &addTextField(QStringLiteral("NMCOMPLETO"), QStringLiteral("Nome Completo"),
                           FieldOption::Required | FieldOption::UpperCase);
    m_name->setRequiredText(QStringLiteral("Campo Nome Completo não informado!"));
    m_name->lineEdit()->setObjectName(QStringLiteral("edNome"));
    m_name->lineEdit()->setFixedWidth(320);
    m_login = &addTextField(QStringLiteral("LOGIN"), QStringLiteral("Usuário"),
                            FieldOption::Required | FieldOption::LowerCase);
    m_login->setRequiredText(QStringLiteral("Campo Login não informado!"));
    m_login->lineEdit()->setObjectName(QStringLiteral("edLogin"));
    // Sized from the password box's hint, which is why the password boxes are created before the
    // fields.
    m_login->lineEdit()->setFixedWidth(m_password->sizeHint().width());
    // Only the administrator and user groups are offered.
    m_group = &addField<forms::ListField>(QStringLiteral("TPUSER"), QStringLiteral("Tipo de Usuário"),
                                          QStringList{Administrator, User}, forms::FieldOptions(FieldOption::Required));
    m_group->setRequiredText(QStringLiteral("Campo Tipo de Usuário não informado!"));
    m_group->comboBox()->setObjectName(QStringLiteral("cbTipo"));
    addPanelRow(QStringLiteral("Senha"), m_password);
    addPanelRow(QStringLiteral("Confirmar Senha"), m_confirmation);

    setButtons({Button::Insert, Button::Save, Button::Delete, Button::Cancel});
    QPushButton* help = addExtraButton(QStringLiteral("Ajuda+Dicas"), "btAjuda", [this] { showHelp(); });
    // All buttons as wide as the widest.
    const int buttonWidth = help->fontMetrics().horizontalAdvance(help->text()) + 28;
    for (QPushButton* b :
         {button(Button::Insert), button(Button::Save), button(Button::Delete), button(Button::Cancel), help})
        b->setMinimumWidth(buttonWidth);
    setDeleteQuestion(QStringLiteral("Confirma Exclusão?"));

    // The actions pass themselves, so setStatus can check the enabled state set in controlsUpdated
    // before writing.
    m_activate = addGridAction(QStringLiteral("Ativar Usuário"), "mnuAtivar", [this] { setStatus(m_activate, true); });
    m_deactivate =
        addGridAction(QStringLiteral("Inativar Usuário"), "mnuInativar", [this] { setStatus(m_deactivate, false); });
    addGridSeparator();
    m_changeData = addGridAction(QStringLiteral("Alterar Dados"), "mnuAlterarDados", [this] {
        // Changing the row is likewise tied to the action's enabled state.
        if (m_changeData->isEnabled())
            changeRow();
    });

    // Leaving the login or the name box checks whether another user already has that value.
    connect(m_login->lineEdit(), &QLineEdit::editingFinished, this, [this] { run([this] { loginLeft(); }); });
    connect(m_name->lineEdit(), &QLineEdit::editingFinished, this, [this] { run([this] { nameLeft(); }); });
    // Any change of dataset state empties the password boxes, so a typed password never carries
    // over to another row.
    connect(&dataset(), &data::Dataset::stateChanged, this, &TFCadUser::clearPasswords);
}

bool TFCadUser::actsAsUserGroup() const { return services().session.userGroup() == User; }

// Guards against an empty dataset before comparing the row's LOGIN with the session's.
bool TFCadUser::ownRowSelected() const
{
    return dataset().currentRow() >= 0 &&
           dataset().value(QStringLiteral("LOGIN")).toString() == services().session.login();
}

qint64 TFCadUser::currentUser() const { return dataset().value(Key).toLongLong(); }

void TFCadUser::rowStarted()
{
    // The only group such a user may give.
    if (dataset().state() == data::Dataset::State::Insert && actsAsUserGroup())
        dataset().setValue(QStringLiteral("TPUSER"), User);
}

bool TFCadUser::isFieldEditable(const forms::Field& field, data::Dataset::State) const
{
    // Only an administrator chooses a user's group.
    return &field != m_group || !actsAsUserGroup();
}

void TFCadUser::controlsUpdated()
{
    // Browsing means an open dataset with a current row and no edit under way.
    const bool browsingRow = !isEditing() && dataset().isOpen() && dataset().currentRow() >= 0;
    // A user-group session never changes a status and may change only its own row; an
    // administrator on an active row gets just "Inativar Usuário".
    if (actsAsUserGroup()) {
        m_activate->setEnabled(false);
        m_deactivate->setEnabled(false);
        m_changeData->setEnabled(browsingRow && ownRowSelected());
        return;
    }
    const QString status = browsingRow ? dataset().value(QStringLiteral("STATUS")).toString() : QString();
    m_activate->setEnabled(browsingRow && status == Inactive);
    m_deactivate->setEnabled(browsingRow && status == Active);
    m_changeData->setEnabled(browsingRow);
}

void TFCadUser::clearPasswords()
{
    m_password->clear();
    m_confirmation->clear();
}

// Does nothing when the value is free; otherwise warns, empties the box and puts the focus back in
// it.
void TFCadUser::refuseTakenValue(forms::TextField& box, bool taken, const QString& message)
{
    if (!taken)
        return;
    services().messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), message);
    box.lineEdit()->clear();
    box.lineEdit()->setFocus();
}

void TFCadUser::loginLeft()
{
    const QString login = m_login->lineEdit()->text();
    // Checked only while inserting and with text typed; m_checkingBox stops the second
    // editingFinished raised when the warning takes the focus.
    if (m_checkingBox || dataset().state() != data::Dataset::State::Insert || login.isEmpty())
        return;
    m_checkingBox = true; // the message box takes the focus: the box is left again
    // The guard resets the flag even if loginTaken throws.
    const auto done = qScopeGuard([this] { m_checkingBox = false; });
    refuseTakenValue(*m_login, m_accounts.loginTaken(login), QStringLiteral("Login já cadastrado!"));
}

void TFCadUser::nameLeft()
{
    const QString name = m_name->lineEdit()->text();
    // Same pattern as loginLeft, for the full name.
    if (m_checkingBox || dataset().state() != data::Dataset::State::Insert || name.isEmpty())
        return;
    m_checkingBox = true;
    const auto done = qScopeGuard([this] { m_checkingBox = false; });
    refuseTakenValue(*m_name, m_accounts.nameTaken(name), QStringLiteral("Nome já cadastrado!"));
}

std::optional<forms::RegisterScreen::Refusal> TFCadUser::validateRow()
{
    // A password is demanded on every save, changes included; the first failing check names the
    // box to focus, so "abc" against "abd" fails only the third.
    if (m_password->text().isEmpty())
        return Refusal{QStringLiteral("Campo Senha não informado!"), m_password};
    if (m_confirmation->text().isEmpty())
        return Refusal{QStringLiteral("Campo Confirmação de Senha não informado!"), m_confirmation};
    if (m_password->text() != m_confirmation->text())
        return Refusal{QStringLiteral("Senha e Confirmação de Senha não conferem!"), m_password};
    return std::nullopt;
}

void TFCadUser::writeRow()
{
    // The password comes from the box, not the dataset, and a user-group session always writes its
    // own group, whatever TPUSER holds.
    const UserEntry entry{
        dataset().value(QStringLiteral("NMCOMPLETO")).toString(),
        dataset().value(QStringLiteral("LOGIN")).toString(),
        actsAsUserGroup() ? User : dataset().value(QStringLiteral("TPUSER")).toString(),
        m_password->text(),
    };
    // Read before writing: an insert replaces it with the id that create returns, a change writes
    // to it.
    qint64 user = currentUser();
    if (dataset().state() == data::Dataset::State::Insert)
        user = m_accounts.create(entry);
    else
        m_accounts.change(user, entry);
    showUser(user);
}

void TFCadUser::removeRow()
{
    m_accounts.remove(currentUser());
    // Only reopened, since the removed row can no longer be located.
    dataset().reopen();
}

void TFCadUser::setStatus(QAction* entry, bool active)
{
    // A disabled entry writes nothing.
    if (!entry->isEnabled())
        return;
    const qint64 user = currentUser();
    if (active)
        m_accounts.activate(user);
    else
        m_accounts.deactivate(user);
    showUser(user);
}

void TFCadUser::showUser(qint64 user)
{
    // Cancel first, so a pending edit is dropped before the reread; then the cursor returns to the
    // same CODUSER.
    dataset().cancel();
    dataset().reopen();
    dataset().locate(Key, user);
}

void TFCadUser::showHelp()
{
    // Opens the tips screen on the help page under the installation root, with this screen as its
    // parent.
    forms::ScreenRequest request{QStringLiteral("TFTips"), this};
    request.title = QStringLiteral("CADASTRO DE USUÁRIOS");
    request.document = m_root.entry(QStringLiteral("Ajuda/caduser.html"));
    m_screens.open(request);
}

} // namespace users
