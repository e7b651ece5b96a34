#pragma once

#include "forms/screen_services.h"
#include "platform/install_root.h"

#include <QDialog>

#include <optional>

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace data {
class DataModule;
class Dataset;
}

namespace forms {
class ScreenCatalog;
}
namespace platform {
class Session;
}

namespace users {



// "CADASTRO DE USUÁRIO": the users (USUARIOS) with their group, state and
// password. Passwords are typed twice and stored as hashes only.
//
// A user of the group "Usuário" can change only their own name, login and
// password ("Alterar Dados" on their own row) and never a group or a state.
// Nobody can delete the row they are logged in with.
class TFCadUser final : public QDialog {
    Q_OBJECT
public:
    TFCadUser(const forms::ScreenServices& services, platform::Session& session, const forms::ScreenCatalog& screens,
              platform::InstallRoot root, data::DataModule& server, QWidget* parent = nullptr);
    ~TFCadUser() override;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void insertRow();
    void changeData();
    void saveRow();
    void deleteRow();
    void cancelEdits();
    void setStatus(const QString& status);
    void showHelp();

    void loginLeft();
    void nameLeft();

    bool isEditing() const;
    bool ownRowSelected() const;
    bool actsAsUserGroup() const;
    // A row other than the one being changed already has this value.
    // Nothing when the database could not be asked (the error is shown).
    std::optional<bool> valueTaken(const QString& column, const QString& value) const;
    void warn(const QString& text, QWidget* focus);
    bool attempt(const std::function<void()>& operation, bool deleting);
    void clearBoxes();
    void updateControls();
    void updatePopup();

    forms::ScreenServices m_services;
    platform::Session& m_session;
    const forms::ScreenCatalog& m_screens;
    platform::InstallRoot m_root;
    data::Dataset& m_users;

    QTableView* m_grid;
    QWidget* m_panel;
    QLineEdit* m_name;
    QLineEdit* m_login;
    QComboBox* m_group;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QPushButton* m_insertButton;
    QPushButton* m_saveButton;
    QPushButton* m_deleteButton;
    QPushButton* m_cancelButton;
    QMenu* m_popup;
    QAction* m_activate;
    QAction* m_deactivate;
    QAction* m_changeData;
    bool m_checkingBox = false;
};

} // namespace users
