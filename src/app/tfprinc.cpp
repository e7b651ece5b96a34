/*
 * Main application window: it builds its menu bar from menuCommands() and its toolbar from
 * toolbarButtons(), and it keeps both in step with the session, the server's reachability and the
 * cash register status. Every menu entry and toolbar button routes its id through runCommand. That
 * call either runs one of the special flows here (sale, shift opening, price labels, user switch)
 * or, once the admission checks pass, asks m_services.screens to open a screen. The constructor
 * wires the signals and starts a ServerWatch plus a five-second timer that rereads the shared
 * shift state. The first show is deferred and runs the start-up checks. Closing offers a shift
 * closing and stops the background work.
 */
#include "app/tfprinc.h"
#include "app/status_panels.h"

#include "app/main_window_services.h"
#include "cash/cash_register_status.h"
#include "cash/screen_admission.h"
#include "cash/shift_opening.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "forms/screen_action.h"
#include "platform/terminal_config.h"
#include "pos/sale_start.h"
#include "app/main_window_surface.h"
#include "forms/screen_catalog.h"
#include "app/menu_table.h"
#include "users/ui/tflogin.h"
#include "users/user_groups.h"
#include "core/ptbr.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/db_error.h"
#include "platform/ini_file.h"
#include "platform/message_service.h"
#include "platform/monitor_control.h"
#include "platform/server_status.h"
#include "platform/server_watch.h"
#include "platform/session.h"
#include "platform/settings_store.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace app {

using platform::MessageIcon;

namespace {

// The menus the first login enables; "Configurações" is always enabled.
const QStringList LoginMenus{QStringLiteral("Cadastros"), QStringLiteral("Movimentos"), QStringLiteral("Relatórios"),
                             QStringLiteral("Manutenção"), QStringLiteral("Ajuda")};

// Texts of the cash-register state panel; Closed is also that panel's starting text.
const QString Open = QStringLiteral("ABERTO");
const QString Closed = QStringLiteral("FECHADO");

// A registry that is still empty marks its menu entry.
struct RegistryHint {
    // Put straight into the SQL text by tableHasRows, so it must stay a fixed table name.
    const char* table;
    // markEmptyRegistries looks the value up in m_commands first and otherwise as an m_menus key
    // such as "Cadastros/Produto".
    const char* menu; // a command id, or the path of a submenu
    QString hint;
};

// Checked at first show and again after each screen opened from a menu.
const RegistryHint RegistryHints[] = {
    {"EMPRESA", "mnuEstabelecimento", QStringLiteral("Empresa não cadastrada!")},
    {"FORNECEDOR", "mnuFornecedor", QStringLiteral("Nenhum fornecedor cadastrado!")},
    {"PRODUTO", "Cadastros/Produto", QStringLiteral("Nenhum produto cadastrado!")},
    {"CLIENTE", "mnuCliente", QStringLiteral("Nenhum cliente cadastrado!")},
    {"CADCAIXAS", "mnuCaixa", QStringLiteral("Nenhum caixa cadastrado!")},
};

// Starting text of each status panel. Value panels other than CashRegisterState and Installation
// start empty until sessionChanged or showCashRegisterState fill them.
QString panelText(TFPrinc::Panel panel)
{
    switch (panel) {
    case TFPrinc::UserCaption:
        return QStringLiteral("Usuário:");
    case TFPrinc::GroupCaption:
        return QStringLiteral("Tipo:");
    case TFPrinc::CashRegisterCaption:
        return QStringLiteral("Sit. do Caixa:");
    case TFPrinc::CashRegisterState:
        return Closed;
    case TFPrinc::OpeningCaption:
        return QStringLiteral("Abert. do Caixa:");
    case TFPrinc::ClosingCaption:
        return QStringLiteral("Fech. do Caixa:");
    case TFPrinc::InstallationCaption:
        return QStringLiteral("Instalação:");
    case TFPrinc::Installation:
        return platform::installationModeName(platform::InstallationMode::Server);
    case TFPrinc::ShiftCaption:
        return QStringLiteral("Turno:");
    default:
        return {};
    }
}

// Decides both the "panel" style property and where buildStatusBar starts a new group.
bool isCaption(TFPrinc::Panel panel)
{
    return panel == TFPrinc::UserCaption || panel == TFPrinc::GroupCaption || panel == TFPrinc::CashRegisterCaption ||
           panel == TFPrinc::OpeningCaption || panel == TFPrinc::ClosingCaption ||
           panel == TFPrinc::InstallationCaption || panel == TFPrinc::ShiftCaption;
}

} // namespace

TFPrinc::TFPrinc(const Services& services, QWidget* parent) : QMainWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral("FPrinc"));
    setWindowTitle(QStringLiteral("Balcora - Automação Comercial"));
    resize(1024, 752);

    // The surface, menus, toolbar and panels must exist before sessionChanged and
    // showCashRegisterState run below, since both write into them.
    m_surface = new MainSurface(this);
    setCentralWidget(m_surface);
    buildMenus();
    buildToolbar();
    buildStatusBar();

    // Creation: no resynchronisation is due yet, the reminders start switched on.
    m_services.session.setReconnectionHandled(true);
    // Set only when the key is absent, so a choice the user saved survives restarts.
    if (!m_services.settings.contains(platform::settings::ShowReminders))
        m_services.settings.setValue(platform::settings::ShowReminders, 1);
    // Runs before sessionChanged so the first display already shows the terminal's cash register
    // name and machine number.
    applyConfiguration();

    // The lambda holds a reference to the status object, so the server reads the shift current at
    // each call, not at wiring time.
    m_services.server.setCurrentShiftSource(
        [&status = m_services.cashRegister] { return static_cast<int>(status.currentShift()); });
    connect(&m_services.session, &platform::Session::changed, this, &TFPrinc::sessionChanged);
    connect(&m_services.cashRegister, &cash::CashRegisterStatus::changed, this, &TFPrinc::showCashRegisterState);
    // Clears the warning mark on the cash register entry as soon as one is saved, without waiting
    // for the next markEmptyRegistries pass.
    connect(&m_services.cashRegister, &cash::CashRegisterStatus::cashRegisterSaved, this, [this] {
        QAction* entry = m_commands.value(QStringLiteral("mnuCaixa"));
        entry->setIcon(QIcon());
        entry->setToolTip(QString());
    });
    // Called once by hand so panels and menus reflect the session and shift that already exist
    // before any signal fires.
    sessionChanged();
    showCashRegisterState();

    m_serverWatch = new platform::ServerWatch(
        m_services.session, [this] { return platform::serverOnline(m_services.settings); }, this);
    connect(m_serverWatch, &platform::ServerWatch::notWatched, this, &TFPrinc::showMenus);
    // Only a failed check hides the menus here; they come back through notWatched.
    connect(m_serverWatch, &platform::ServerWatch::checked, this, [this](bool online) {
        if (!online)
            hideMenus();
    });
    m_serverWatch->takeOffers(this, [this] {
        forms::ScreenRequest request{QStringLiteral("TFServDesc"), this};
        request.callerTag = QStringLiteral("Princ");
        m_services.screens.open(request);
    });
    m_serverWatch->start();

    // Another terminal may open or close the shared shift meanwhile.
    m_shiftStateTimer = new QTimer(this);
    m_shiftStateTimer->setObjectName(QStringLiteral("tmrSitCaixa"));
    m_shiftStateTimer->setInterval(5000);
    // Skipped before the first login and on a client terminal whose server is offline. Read errors
    // are swallowed by refreshCashRegisterState.
    connect(m_shiftStateTimer, &QTimer::timeout, this, [this] {
        const bool offline = m_services.session.installationMode() == platform::InstallationMode::Client &&
                             !platform::serverOnline(m_services.settings);
        if (m_loggedIn && !offline)
            refreshCashRegisterState();
    });
    m_shiftStateTimer->start();
}

TFPrinc::~TFPrinc() = default;

// Top-level menus are keyed by title and submenus by their joined path. For example, path
// {"Manutenção", "Base Local", "X"} creates or reuses the submenu keyed "Manutenção/Base Local"
// and adds the entry "X" to it. The menus in LoginMenus start disabled.
void TFPrinc::buildMenus()
{
    for (const QString& title : topLevelMenus()) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(QStringLiteral("mnu") + title);
        menu->setToolTipsVisible(true);
        menu->setEnabled(!LoginMenus.contains(title));
        m_menus.insert(title, menu);
    }
    for (const MenuCommand& command : menuCommands()) {
        // A command with an empty path gets no menu entry; it can still be reached from a toolbar
        // button.
        if (command.path.isEmpty())
            continue;
        QMenu* menu = m_menus.value(command.path.first());
        QString path = command.path.first();
        for (qsizetype i = 1; i + 1 < command.path.size(); ++i) {
            path += QLatin1Char('/') + command.path[i];
            QMenu* submenu = m_menus.value(path);
            if (!submenu) {
                submenu = menu->addMenu(command.path[i]);
                submenu->setToolTipsVisible(true);
                m_menus.insert(path, submenu);
            }
            menu = submenu;
        }
        // Only entries placed straight in a top menu that already has items get a line here; the
        // second loop below handles entries in submenus.
        if (command.separatorBefore && !menu->isEmpty() && menu == m_menus.value(command.path.first()))
            menu->addSeparator();
        QAction* action = menu->addAction(command.path.last());
        action->setObjectName(command.id);
        action->setShortcut(command.shortcut);
        action->setVisible(!command.hidden);
        const QString id = command.id;
        // top is the top-level menu even for an entry in a submenu, so disabling or hiding the top
        // menu blocks every entry under it.
        connect(action, &QAction::triggered, this, [this, id, top = m_menus.value(command.path.first())] {
            // A shortcut reaches an entry of a menu that is disabled or hidden too.
            if (top->isEnabled() && top->menuAction()->isVisible())
                runCommand(id);
        });
        // A later command with the same id replaces the earlier one in m_commands.
        m_commands.insert(id, action);
    }
    // A line above a submenu that opens a group of entries.
    for (const MenuCommand& command : menuCommands()) {
        if (command.separatorBefore && command.path.size() > 2) {
            QMenu* top = m_menus.value(command.path.first());
            QMenu* submenu = m_menus.value(command.path.first() + QLatin1Char('/') + command.path[1]);
            // An index above 0 means the submenu is not the first item, so no line is added at the
            // top of the menu.
            if (top->actions().indexOf(submenu->menuAction()) > 0)
                top->insertSeparator(submenu->menuAction());
        }
    }
}

// A menu entry for the same command takes over the button's icon. The button is registered in
// m_commands only when no menu entry has that id, so command(id) returns the menu entry whenever
// there is one.
void TFPrinc::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Barra de Ferramentas"));
    m_toolbar->setObjectName(QStringLiteral("tbPrincipal"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarButton& button : toolbarButtons()) {
        if (button.separatorBefore)
            m_toolbar->addSeparator();
        QAction* action = m_toolbar->addAction(menuIcon(button.icon), button.hint);
        if (QAction* entry = m_commands.value(button.command))
            entry->setIcon(menuIcon(button.icon));
        action->setObjectName(QStringLiteral("tb_") + button.command);
        action->setToolTip(button.hint);
        const QString id = button.command;
        // Buttons skip the top-menu check that menu entries make; updateToolbar controls whether
        // they can be pressed.
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        m_toolbarButtons.insert(id, action);
        if (!m_commands.contains(id))
            m_commands.insert(id, action);
    }
}

// Labels are appended in Panel order, so m_panels[panel] is that panel's label. A caption and the
// value labels after it form one group, and Version forms a group of its own. The style sheet
// selects labels by their "panel" property.
void TFPrinc::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("stbPrincipal"));
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar { border-top: 1px solid palette(mid); }"
                                      "QStatusBar::item { border: none; }"
                                      "QLabel[panel=\"caption\"] { color: palette(dark); padding: 2px 0px 2px 4px; }"
                                      "QLabel[panel=\"value\"] { font-weight: bold; padding: 2px 4px 2px 0px; }"));
    auto* panels = new StatusPanels;
    panels->setObjectName(QStringLiteral("pnlStatus"));
    QList<QLabel*> group;
    for (int i = 0; i < PanelCount; ++i) {
        const auto panel = static_cast<Panel>(i);
        auto* label = new QLabel(panelText(panel));
        label->setObjectName(QStringLiteral("pnlStatus%1").arg(i));
        label->setProperty("panel", isCaption(panel) ? QStringLiteral("caption") : QStringLiteral("value"));
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        m_panels << label;
        // A caption starts a group; the version stands alone.
        if ((isCaption(panel) || panel == Version) && !group.isEmpty()) {
            panels->addGroup(group);
            group.clear();
        }
        group << label;
    }
    // Adds the last group, which the loop leaves open.
    panels->addGroup(group);
    bar->addWidget(panels, 1);
}

// Reads the window's look from the ConfigZoz ini under the install root. It then copies the
// terminal's cash register name and machine number into the session, where sessionChanged and
// checkCashRegisterDefinition read them.
void TFPrinc::applyConfiguration()
{
    const platform::IniFile config(m_services.root.configZozIni());
    m_surface->applyStyle(config);
    const platform::TerminalConfig terminal(m_services.root);
    m_services.session.setCashRegisterName(terminal.cashRegisterName());
    m_services.session.setMachineNumber(terminal.machineNumber());
}

// QList::value gives nullptr for a panel out of range.
QLabel* TFPrinc::statusPanel(Panel panel) const { return m_panels.value(panel); }

QAction* TFPrinc::command(const QString& id) const { return m_commands.value(id); }

QMenu* TFPrinc::topLevelMenu(const QString& title) const { return m_menus.value(title); }

QAction* TFPrinc::toolbarButton(const QString& commandId) const { return m_toolbarButtons.value(commandId); }

void TFPrinc::sessionChanged()
{
    const platform::Session& session = m_services.session;
    m_panels[User]->setText(session.login());
    m_panels[Group]->setText(session.userGroup());
    m_panels[Installation]->setText(platform::installationModeName(session.installationMode()));
    // Texts are compared first, so the surface is updated only when they differ.
    if (m_surface->cashRegisterText()->text() != session.cashRegisterName())
        m_surface->setCashRegisterName(session.cashRegisterName());
    if (m_surface->machineNumber()->text() != session.machineNumber())
        m_surface->setMachineNumber(session.machineNumber());

    // Nothing in this file clears m_loggedIn, so a later session with an empty login keeps these
    // menus enabled.
    if (!m_loggedIn && !session.login().isEmpty()) {
        // The first login opens the main menus for the rest of the process.
        m_loggedIn = true;
        for (const QString& title : LoginMenus)
            m_menus.value(title)->setEnabled(true);
    }
    // Runs before updateToolbar, which reads the enabled state of menu entries for buttons that
    // follow them.
    applyUserRestrictions();
    updateToolbar();
}

void TFPrinc::applyUserRestrictions()
{
    // "ChecaRestricoesDeUsuarios": backups are made on the server machine,
    // resynchronisation and local maintenance belong to client terminals.
    const QString group = m_services.session.userGroup();
    // Any other group returns here and keeps the states the previous user left.
    if (group != users::User && !users::holdsEveryRight(group))
        return;
    // A server enables backup and restore and hides synchronisation and the local-base submenu; a
    // client gets the reverse.
    const bool server = m_services.session.installationMode() == platform::InstallationMode::Server;
    m_commands.value(QStringLiteral("mnuBackup"))->setEnabled(server);
    m_commands.value(QStringLiteral("mnuRestore"))->setEnabled(server);
    m_toolbarButtons.value(QStringLiteral("tbSincronizar"))->setVisible(!server);
    m_menus.value(QStringLiteral("Manutenção/Base Local"))->menuAction()->setVisible(!server);
}

// A button needs a login. If it is offlineDisabled, it also needs the menus shown. If it
// followsMenuEntry, it also needs both its top menu and its entry enabled. For example, when
// logged in with the menus hidden, an offlineDisabled button stays disabled. followsMenuEntry
// buttons must have a menu command, because entry is dereferenced.
void TFPrinc::updateToolbar()
{
    for (const ToolbarButton& button : toolbarButtons()) {
        bool enabled = m_loggedIn && (m_menusShown || !button.offlineDisabled);
        if (enabled && button.followsMenuEntry) {
            const MenuCommand* entry = findMenuCommand(button.command);
            const QMenu* top = m_menus.value(entry->path.first());
            enabled = top->isEnabled() && m_commands.value(button.command)->isEnabled();
        }
        m_toolbarButtons.value(button.command)->setEnabled(enabled);
    }
}

// Shows every top-level menu, including the ones still disabled, and records the state that
// updateToolbar reads.
void TFPrinc::showMenus()
{
    for (const QString& title : topLevelMenus())
        m_menus.value(title)->menuAction()->setVisible(true);
    m_menusShown = true;
    updateToolbar();
}

void TFPrinc::hideMenus()
{
    // A hidden top menu also blocks its entries' shortcuts through the check in buildMenus.
    for (const QString& title : topLevelMenus())
        m_menus.value(title)->menuAction()->setVisible(false);
    m_menusShown = false;
    updateToolbar();
}

QTimer* TFPrinc::statusTimer() const { return m_serverWatch->timer(); }

void TFPrinc::checkServerStatus() { m_serverWatch->check(); }

// Only data::DbError is caught; any other exception leaves this method.
void TFPrinc::refreshCashRegisterState()
{
    try {
        m_services.cashRegister.refresh();
    } catch (const data::DbError& error) {
        // An unreachable server leaves the panels as they were; the status check reports it.
        qWarning("Situação do caixa não lida: %s", qPrintable(error.text()));
    }
}

void TFPrinc::showCashRegisterState()
{
    const cash::CashRegisterState& state = m_services.cashRegister.state();
    m_panels[CashRegisterState]->setText(state.shiftOpen() ? Open : Closed);
    m_panels[CashRegisterState]->setStyleSheet(state.shiftOpen() ? QStringLiteral("color: #1e7b34;")
                                                                 : QStringLiteral("color: #b3261e;"));
    // The opening date is read only while a shift is open. The last closing date is shown whenever
    // there is one, whether or not a shift is open.
    m_panels[OpeningDate]->setText(state.shiftOpen() ? core::ptbr::date(state.openShift->openingDate) : QString());
    m_panels[Shift]->setText(state.shiftOpen() ? QString::number(state.shiftNumber()) : QString());
    m_panels[ClosingDate]->setText(state.lastClosing ? core::ptbr::date(state.lastClosing->closingDate) : QString());
}

void TFPrinc::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Set on every show, not only the first.
    m_panels[Version]->setText(QStringLiteral("v") + QStringLiteral(BALCORA_VERSION));
    if (m_shownBefore)
        return;
    // m_shownBefore also lets openScreen rerun markEmptyRegistries.
    m_shownBefore = true;
    // After the window is on screen: the first show may open screens over it.
    QTimer::singleShot(0, this, &TFPrinc::firstShow);
}

// A server opens the company registration screen when EMPRESA is empty and then runs the
// reminders. A client runs the reminders and then starts the monitor. tableHasRows answers true on
// a database error, so a failed read opens no registration screen.
void TFPrinc::firstShow()
{
    if (m_services.session.installationMode() == platform::InstallationMode::Server) {
        if (!tableHasRows(QStringLiteral("EMPRESA")))
            m_services.screens.open({QStringLiteral("TFCadEmpresa"), this});
        if (m_services.checkReminders)
            m_services.checkReminders();
    } else {
        if (m_services.checkReminders)
            m_services.checkReminders();
        m_services.monitor.start();
    }
    markEmptyRegistries();
    checkCashRegisterDefinition();
    refreshCashRegisterState();
}

// m_plainIcons keeps each entry's icon from before its warning so it can be restored. For example,
// with PRODUTO empty, the first pass stores the plain icon and sets the warning. A second pass
// that still finds it empty stores nothing, so the warning is never saved as the plain icon. Once
// a product exists, the plain icon comes back and the map forgets the entry.
void TFPrinc::markEmptyRegistries()
{
    for (const RegistryHint& registry : RegistryHints) {
        const QString menu = QString::fromLatin1(registry.menu);
        // Entries that head a submenu, such as the product one, are not in m_commands and are
        // reached through the submenu's menu action.
        QAction* entry = m_commands.contains(menu) ? m_commands.value(menu) : m_menus.value(menu)->menuAction();
        const bool marked = m_plainIcons.contains(entry);
        if (!tableHasRows(QString::fromLatin1(registry.table))) {
            if (!marked)
                m_plainIcons.insert(entry, entry->icon());
            entry->setIcon(menuIcon(MenuIcon::Warning));
            entry->setToolTip(registry.hint);
        } else if (marked) {
            // Registered since: the entry loses its warning.
            entry->setIcon(m_plainIcons.take(entry));
            entry->setToolTip(QString());
        }
    }
}

// A configured cash register name that the server does not know is cleared from both the session
// and ConfigZoz.ini. An empty name skips the database query altogether.
void TFPrinc::checkCashRegisterDefinition()
{
    const QString name = m_services.session.cashRegisterName();
    if (name.isEmpty())
        return;
    forms::runScreenAction(m_services.messages, [&] {
        if (cash::cashRegisterRegistered(m_services.server.connection(), name))
            return;
        m_services.session.setCashRegisterName(QString());
        // The exception is thrown inside the action handed to runScreenAction; the boolean that
        // runScreenAction returns is not used here.
        if (!platform::TerminalConfig(m_services.root).setCashRegisterName(QString()))
            throw std::runtime_error("ConfigZoz.ini could not be written");
    });
}

// The query returns a row only when the table has at least one, and an invalid value from
// queryValue is read as "no rows".
bool TFPrinc::tableHasRows(const QString& table)
{
    try {
        // table comes from this window's fixed lists, never from input.
        return m_services.server.connection()
            .queryValue(QStringLiteral("select first 1 1 from %1").arg(table))
            .isValid();
    } catch (const data::DbError& error) {
        // An unreachable server marks nothing; the status check reports it.
        qWarning("Tabela %s não lida: %s", qPrintable(table), qPrintable(error.text()));
        // Answering true means an unreachable server marks no registry as empty.
        return true;
    }
}

void TFPrinc::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Each time the window becomes active after login, the shift state and the version panel are
    // refreshed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loggedIn) {
        refreshCashRegisterState();
        m_panels[Version]->setText(QStringLiteral("v") + QStringLiteral(BALCORA_VERSION));
    }
}

// An unknown id does nothing. Resynchronise opens its screen without the admission checks and with
// the explanation hidden. Plain screens open only after passesChecks, while the special flows run
// their own checks.
void TFPrinc::runCommand(const QString& id)
{
    const MenuCommand* command = findMenuCommand(id);
    if (!command)
        return;
    switch (command->action) {
    case MenuAction::SwitchUser:
        switchUser();
        return;
    case MenuAction::Sale:
        sell();
        return;
    case MenuAction::ShiftOpening:
        openShift();
        return;
    case MenuAction::PriceLabels:
        printPriceLabels();
        return;
    case MenuAction::Resynchronise: {
        forms::ScreenRequest request{command->screen, this};
        request.callerTag = command->callerTag;
        request.explanationHidden = true;
        m_services.screens.open(request);
        return;
    }
    case MenuAction::OpenScreen:
        if (passesChecks(*command))
            openScreen(*command);
        return;
    }
}

// Returns runScreenAction's result for the command's own admission rule and module.
bool TFPrinc::passesChecks(const MenuCommand& command)
{
    return forms::runScreenAction(m_services.messages, [&] {
        cash::requireAdmission(command.check, command.module, m_services.session, m_services.cashRegister,
                               m_services.rights);
    });
}

void TFPrinc::openScreen(const MenuCommand& command)
{
    forms::ScreenRequest request{command.screen, this};
    request.callerTag = command.callerTag;
    request.title = command.title;
    m_services.screens.open(request);
    // Skipped before the first show, so it never runs ahead of firstShow's own pass.
    if (m_shownBefore)
        markEmptyRegistries();
}

void TFPrinc::switchUser()
{
    users::TFLogin login(m_services.loginServices(), this);
    login.exec();
    // Only the ProgramEnds outcome ends the program, and only when an endProgram callback is set.
    if (login.outcome() == users::TFLogin::Outcome::ProgramEnds && m_services.endProgram)
        m_services.endProgram();
}

void TFPrinc::sell()
{
    pos::SaleStart start = pos::SaleStart::Allowed;
    // A false result means the check did not complete, and nothing else happens.
    if (!forms::runScreenAction(m_services.messages, [&] {
            start = pos::checkSaleStart(m_services.server.connection(), m_services.session, m_services.cashRegister,
                                        m_services.rights);
        }))
        return;
    // Opens the offered screen only when the user answers yes.
    const auto offer = [this](MessageIcon icon, const QString& caption, const QString& text, const QString& screen) {
        if (m_services.messages.ask(icon, caption, text, platform::DefaultButton::Yes))
            m_services.screens.open({screen, this});
    };
    switch (start) {
    case pos::SaleStart::ShiftClosed:
        cash::shiftClosedForModule().showWith(m_services.messages);
        return;
    case pos::SaleStart::CompanyMissing:
        offer(MessageIcon::Question, QStringLiteral("Empresa não cadastrada"),
              QStringLiteral("Para realizar esta operação, é necessário cadastrar\r\n"
                             "a empresa. Deseja cadastrar agora?"),
              QStringLiteral("TFCadEmpresa"));
        return;
    case pos::SaleStart::MachineNumberMissing:
        offerMachineBinding();
        return;
    case pos::SaleStart::CardTypesMissing:
        offer(MessageIcon::Warning, QStringLiteral("Atenção"),
              QStringLiteral("Você precisa atualizar o cadastro de cartões, informando\r\n"
                             "o tipo de cada cartão cadastrado: DÉBITO ou CRÉDITO.\r\n\r\n"
                             "Deseja fazer isso agora?"),
              QStringLiteral("TFCadOpCartao"));
        return;
    case pos::SaleStart::RightRefused:
        m_services.messages.show(MessageIcon::Warning, QStringLiteral("Balcora"), platform::accessDeniedText());
        return;
    case pos::SaleStart::Allowed:
        break;
    }
    m_services.screens.open({QStringLiteral("TFVendas"), this});
}

// Shared by sell and openShift for an unbound machine number.
void TFPrinc::offerMachineBinding()
{
    if (m_services.messages.ask(MessageIcon::Warning, QStringLiteral("Atenção"),
                                QStringLiteral("É necessário vincular o número da máquina para prosseguir.\r\n"
                                               "Deseja vincular agora?"),
                                platform::DefaultButton::Yes))
        m_services.screens.open({QStringLiteral("TFVincNrMAQ"), this});
}

void TFPrinc::openShift()
{
    cash::ShiftOpening opening(m_services.server.connection(), m_services.local.connection(), m_services.session,
                               m_services.rights, m_services.cashRegister);
    cash::OpeningCheck check = cash::OpeningCheck::Allowed;
    if (!forms::runScreenAction(m_services.messages, [&] { check = opening.check(); }))
        return;
    switch (check) {
    case cash::OpeningCheck::NoCashRegisters:
        // The && means the access-right check, and any message it shows, runs only after the user
        // answers yes.
        if (m_services.messages.ask(MessageIcon::Question, QStringLiteral("Nenhum caixa cadastrado"),
                                    QStringLiteral("Para realizar essa operação, é necessário ter um\r\n"
                                                   "caixa cadastrado e definido para esta máquina.\r\n"
                                                   "Deseja cadastrar um caixa agora?"),
                                    platform::DefaultButton::Yes) &&
            platform::checkRight(m_services.rights, m_services.messages, platform::RightKind::Access,
                                 QStringLiteral("FCadCaixas")))
            m_services.screens.open({QStringLiteral("TFCadCaixas"), this});
        return;
    case cash::OpeningCheck::MachineNotBound:
        offerMachineBinding();
        return;
    case cash::OpeningCheck::Allowed:
        m_services.screens.open({QStringLiteral("TFAbertCaixa"), this});
        return;
    }
}

void TFPrinc::printPriceLabels()
{
    // A group holding every right skips the access check and gets the plain title; other users see
    // the framed title.
    const bool administrative = users::holdsEveryRight(m_services.session.userGroup());
    if (!administrative && !platform::checkRight(m_services.rights, m_services.messages, platform::RightKind::Access,
                                                 QStringLiteral("FLocProduto")))
        return;
    forms::ScreenRequest request{QStringLiteral("TFLocProduto"), this};
    request.callerTag = QStringLiteral("Etiquetas");
    request.title = administrative ? QStringLiteral("IMPRESSÃO DE ETIQUETA DE PREÇO DE PRODUTO")
                                   : QStringLiteral("===>>> IMPRESSÃO DE ETIQUETA DE PREÇO DE PRODUTO <<<===");
    m_services.screens.open(request);
}

bool TFPrinc::askToCloseShift()
{
    // Declines without asking on a maintenance machine (the key only has to be present) or when no
    // shift is open.
    if (m_services.settings.contains(platform::settings::MaintenanceMachine) || !m_services.cashRegister.shiftOpen())
        return false;
    return m_services.messages.ask(MessageIcon::Question, QStringLiteral("Fechamento do Caixa"),
                                   QStringLiteral("Se você estiver encerrando o turno, é recomendável \r\n"
                                                  "que seja executado o fechamento do caixa.\r\n\r\n"
                                                  "Deseja executar o fechamento do caixa agora?"),
                                   platform::DefaultButton::Yes);
}

void TFPrinc::closeEvent(QCloseEvent* event)
{
    // The closing screen opens only after a yes and a passed admission check. The close is
    // accepted either way.
    if (askToCloseShift() && forms::runScreenAction(m_services.messages, [this] {
            cash::requireAdmission(cash::AdmissionRule::OpenShiftThenRight, QStringLiteral("FFechCaixa"),
                                   m_services.session, m_services.cashRegister, m_services.rights);
        }))
        m_services.screens.open({QStringLiteral("TFFechCaixa"), this});
    event->accept();
    // The watch, the timer and the monitor are stopped after the close is accepted, and then the
    // program is ended if an endProgram callback is set.
    m_serverWatch->stop();
    m_shiftStateTimer->stop();
    m_services.monitor.stop();
    if (m_services.endProgram)
        m_services.endProgram();
}

} // namespace app
