#pragma once

#include <QHash>
#include <QIcon>
#include <QMainWindow>

class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace platform {
class ServerWatch;
}

namespace app {

class MainSurface;
struct MenuCommand;
struct Services;

// The program's main window ("Balcora - Automação Comercial"): the menus and
// the toolbar every screen is opened from, the surface styled from
// ConfigZoz.ini, and the status bar that shows the session: user, group,
// cash-register state and installation mode.
//
// Created during start-up, shown after the first login. The five main menus
// wait for that login; on a client terminal a status check every second
// hides the menus while the server monitor reports the server offline and
// opens the resynchronisation screen when it is back.
class TFPrinc final : public QMainWindow {
    Q_OBJECT
public:
    // Status-bar panels, in order; the even ones up to 10 and 13 are captions.
    enum Panel {
        UserCaption,
        User,
        GroupCaption,
        Group,
        CashRegisterCaption,
        CashRegisterState,
        OpeningCaption,
        OpeningDate,
        ClosingCaption,
        ClosingDate,
        InstallationCaption,
        Installation,
        Version,
        ShiftCaption,
        Shift,
        PanelCount
    };

    explicit TFPrinc(const Services& services, QWidget* parent = nullptr);
    ~TFPrinc() override;

    QLabel* statusPanel(Panel panel) const;
    // The action of a menu entry or toolbar-only command, by its id.
    QAction* command(const QString& id) const;
    QMenu* topLevelMenu(const QString& title) const;
    QAction* toolbarButton(const QString& commandId) const;
    QToolBar* toolbar() const { return m_toolbar; }
    MainSurface* surface() const { return m_surface; }
    QTimer* statusTimer() const;
    // The watch of this terminal's server, shared with the screens opened over the window.
    platform::ServerWatch& serverWatch() const { return *m_serverWatch; }
    // Re-reads the shift's state every few seconds while logged in.
    QTimer* shiftStateTimer() const { return m_shiftStateTimer; }

    // Runs a command as its menu entry or toolbar button does.
    void runCommand(const QString& id);

    // "HabilitaMenus" / "DesabilitaMenus": show or hide the top-level menus
    // and enable or disable the toolbar buttons that go with them.
    void showMenus();
    void hideMenus();
    bool menusShown() const { return m_menusShown; }

    // "VerSitCaixa": reads the open shift and the last closing of this
    // terminal's cash register again; the status bar follows.
    void refreshCashRegisterState();

    // One look of the server watch.
    void checkServerStatus();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void applyConfiguration();

    void firstShow();
    void markEmptyRegistries();
    void checkCashRegisterDefinition();
    void sessionChanged();
    void applyUserRestrictions();
    void updateToolbar();

    bool passesChecks(const MenuCommand& command);
    void openScreen(const MenuCommand& command);
    void switchUser();
    void sell();
    void openShift();
    void offerMachineBinding();
    void showCashRegisterState();
    void printPriceLabels();
    bool tableHasRows(const QString& table);
    bool askToCloseShift();

    const Services& m_services;
    MainSurface* m_surface;
    QToolBar* m_toolbar;
    platform::ServerWatch* m_serverWatch;
    QTimer* m_shiftStateTimer;
    QList<QLabel*> m_panels;
    QHash<QString, QAction*> m_commands;
    QHash<QString, QMenu*> m_menus; // by path: "Cadastros", "Cadastros/Produto"
    QHash<QString, QAction*> m_toolbarButtons;
    QHash<QAction*, QIcon> m_plainIcons; // entries marked as empty registries, with their own icons
    bool m_loggedIn = false;
    bool m_menusShown = true;
    bool m_shownBefore = false;
};

} // namespace app
