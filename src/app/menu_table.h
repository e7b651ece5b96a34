#pragma once

#include "app/menu_icons.h"
#include "cash/screen_admission.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

namespace app {

// What a command does once its checks pass.
enum class MenuAction {
    OpenScreen,    // opens `screen` from the screen catalog
    SwitchUser,    // the login screen as a user switch
    Sale,          // the sale screen after its own checks
    PriceLabels,   // the product search in label mode after its own check
    Resynchronise, // the resynchronisation screen, its explanation hidden
    ShiftOpening,  // the opening screen after the opening's own checks
};

// One command of the main window: a menu entry, a toolbar-only command, or both.
struct MenuCommand {
    QString id;       // object name of its action
    QStringList path; // menu titles down to the entry; empty for a toolbar-only command
    QKeySequence shortcut;
    cash::AdmissionRule check = cash::AdmissionRule::None; // checked before it acts
    QString module;                                        // the module name its right is asked for
    MenuAction action = MenuAction::OpenScreen;
    QString screen;    // class name in the screen catalog
    QString callerTag; // edQuemChamou of the screen
    QString title;     // the screen's title in report mode
    bool hidden = false;
    // A line in the menu above the entry.
    bool separatorBefore = false;
};

// One toolbar button: a hint, a picture, and the command it runs.
struct ToolbarButton {
    QString command;
    QString hint;
    MenuIcon icon;
    // Takes the enabled state of its menu entry whenever the menu changes.
    bool followsMenuEntry = false;
    // Disabled while the menus are hidden for a server that went offline.
    bool offlineDisabled = true;
    // A gap on the toolbar before the button.
    bool separatorBefore = false;
};

// The six top-level menus, in order; the first five wait for the first login.
const QStringList& topLevelMenus();
const QList<MenuCommand>& menuCommands();
const QList<ToolbarButton>& toolbarButtons();
const MenuCommand* findMenuCommand(const QString& id);

} // namespace app
