#pragma once

#include "forms/register_screen.h"
#include "platform/install_root.h"

class QAction;
class QLineEdit;

namespace forms {
class ListField;
class ScreenCatalog;
class TextField;
} // namespace forms

namespace users {

class UserAccounts;

// "CADASTRO DE USUÁRIO": the users (USUARIOS) with their group, state and
// password. Passwords are typed twice and stored as hashes only; every write
// goes through UserAccounts, which holds the rules (a user of the group
// "Usuário" changes only their own data, nobody deletes their own row).
// The boxes stay empty while browsing: "Inserir" starts a new user,
// "Alterar Dados" on the grid's pop-up menu loads the selected one.
class TFCadUser final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // users: a dataset of USUARIOS, owned by the screen.
    TFCadUser(const forms::ScreenServices& services, UserAccounts& accounts, const forms::ScreenCatalog& screens,
              platform::InstallRoot root, std::unique_ptr<data::Dataset> users, QWidget* parent = nullptr);

protected:
    void rowStarted() override;
    std::optional<Refusal> validateRow() override;
    void writeRow() override;
    void removeRow() override;
    bool isFieldEditable(const forms::Field& field, data::Dataset::State state) const override;
    void controlsUpdated() override;

private:
    void setStatus(QAction* entry, bool active);
    void showHelp();
    void loginLeft();
    void nameLeft();
    // Empties a box whose value another user already has (while inserting).
    void refuseTakenValue(forms::TextField& box, bool taken, const QString& message);

    bool actsAsUserGroup() const;
    bool ownRowSelected() const;
    qint64 currentUser() const;
    // Rereads the users and stands on this one.
    void showUser(qint64 user);
    void clearPasswords();

    UserAccounts& m_accounts;
    const forms::ScreenCatalog& m_screens;
    platform::InstallRoot m_root;

    forms::TextField* m_name;
    forms::TextField* m_login;
    forms::ListField* m_group;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QAction* m_activate;
    QAction* m_deactivate;
    QAction* m_changeData;
    bool m_checkingBox = false;
};

} // namespace users
