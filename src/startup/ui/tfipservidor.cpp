/*
 * Runs the database configuration dialog. The user picks a server or client installation, and
 * confirm() tests that choice by reconnecting the shared server and local connections held in
 * StartupContext, writing the configuration files along the way. After a successful connection the
 * path depends on openedAtStartup(). At start-up, bringOnline() runs DatabasesOnline with a
 * ScreenOnlineReporter that maps its progress onto the status bar and the copy panel, and then the
 * login is shown. Otherwise endForRestart() records the mode and ends the program. The result is
 * left in m_outcome for the caller to read after the dialog closes.
 */
#include "startup/ui/tfipservidor.h"

#include "startup/database_config_file.h"
#include "startup/database_connector.h"
#include "startup/database_location.h"
#include "startup/databases_online.h"
#include "startup/mirror_display.h"
#include "forms/letter_case.h"
#include "forms/screen_action.h"
#include "startup/server_version.h"
#include "startup/startup_context.h"
#include "startup/startup_messages.h"
#include "data/data_module.h"
#include "platform/ui/enter_navigation.h"
#include "platform/machine_identity.h"
#include "platform/monitor_config.h"
#include "platform/monitor_control.h"
#include "platform/session.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace startup {

namespace {

// Minimum fixed height, in pixels, that the dialog takes once the copy panel is shown;
// showCopyProgress uses the larger of this and the layout's size hint.
constexpr int CopyProgressHeight = 300;

// Builds the grey caption shown under a radio button. Word wrap is off, so the line breaks in the
// text, after withPlainLineBreaks, decide its shape and width.
QLabel* explanation(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(platform::withPlainLineBreaks(text), parent);
    label->setWordWrap(false);
    label->setIndent(22); // under the radio button's text
    label->setStyleSheet(QStringLiteral("color: #333;"));
    return label;
}

// Turns a false result from a configuration writer into a std::runtime_error, so the confirm
// handlers' catch blocks treat an unwritten file like a failed connection.
void require(bool written)
{
    if (!written)
        throw std::runtime_error("Não foi possível gravar o arquivo de configuração.");
}

} // namespace

// The configuration screen's wording of the steps, on its status bar; the
// mirror's table count ("3 de 10"), status and bar on the copy panel.
class TFIPServidor::ScreenOnlineReporter final : public OnlineReporter {
public:
    // Both members refer back to the dialog. bringOnline creates the reporter on the stack, so it
    // never outlives the screen it writes to.
    explicit ScreenOnlineReporter(TFIPServidor& screen) : m_screen(screen), m_copyPanel(screen) {}

    void setStatus(const QString& text) override { m_screen.setStatus(text); }
    void updatingDatabase() override
    {
        m_screen.setStatus(QStringLiteral("Atualizando Banco de Dados...Isso pode demorar um pouco."));
    }
    // Adds no message of its own; the status bar keeps the text set by updatingDatabase.
    void updateFailed() override {}
    // Called when the local mirror copy starts. Grows the dialog to show the copy panel and
    // returns the panel display, which lives exactly as long as this reporter.
    MirrorDisplay& mirrorStarts() override
    {
        m_screen.setStatus(QStringLiteral("Sincronizando base local..."));
        m_screen.showCopyProgress();
        return m_copyPanel;
    }

private:
    class CopyPanel final : public MirrorDisplay {
    public:
        explicit CopyPanel(TFIPServidor& screen) : m_screen(screen) {}

        // Example: number 3 and count 10 put "3 de 10" on the first copy label.
        void tableStarts(int number, int count) override
        {
            m_screen.m_copyStatus1->setText(QStringLiteral("%1 de %2").arg(number).arg(count));
            m_screen.repaintCopyProgress();
        }
        void setStatus(const QString& text) override
        {
            m_screen.m_copyStatus2->setText(text);
            m_screen.repaintCopyProgress();
        }
        void setRange(int maximum) override
        {
            // An empty table is done at once (a 0..0 range would draw a busy bar).
            m_screen.m_copyProgress->setRange(0, std::max(maximum, 1));
            // Example: maximum 0 gives range 0..1 with value 1, so the bar reads full; maximum 50
            // gives 0..50 and leaves the value to setPosition.
            if (maximum == 0)
                m_screen.m_copyProgress->setValue(1);
            m_screen.repaintCopyProgress();
        }
        void setPosition(int position) override
        {
            m_screen.m_copyProgress->setValue(position);
            m_screen.repaintCopyProgress();
        }

    private:
        TFIPServidor& m_screen;
    };

    TFIPServidor& m_screen;
    CopyPanel m_copyPanel;
};

// Builds the whole form in code. Server starts checked, so the address field starts disabled and
// is enabled only by switching to client.
TFIPServidor::TFIPServidor(StartupContext& context, const QString& quemChamou, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_context(context)
{
    setWindowTitle(QStringLiteral("Balcora - Automação Comercial"));
    setModal(true);

    auto* title = new QLabel(QStringLiteral("CONFIGURAÇÃO DO BANCO DE DADOS"), this);
    title->setObjectName(QStringLiteral("lblTitulo"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("background: #123b6d; color: white; font-weight: bold; padding: 8px;"));

    auto* installation = new QGroupBox(QStringLiteral("Tipo de Instalação "), this);
    m_serverChoice = new QRadioButton(QStringLiteral("Servidor"), installation);
    m_serverChoice->setObjectName(QStringLiteral("rbServidor"));
    m_clientChoice = new QRadioButton(QStringLiteral("Cliente"), installation);
    m_clientChoice->setObjectName(QStringLiteral("rbCliente"));
    auto* choices = new QButtonGroup(this);
    choices->addButton(m_serverChoice);
    choices->addButton(m_clientChoice);
    m_serverChoice->setChecked(true);
    auto* installationLayout = new QVBoxLayout(installation);
    installationLayout->addWidget(m_serverChoice);
    installationLayout->addWidget(explanation(QStringLiteral("SERVIDOR\r\nSelecione esta opção para conectar-se ao \r\n"
                                                             "banco de dados neste computador."),
                                              installation));
    installationLayout->addWidget(m_clientChoice);
    installationLayout->addWidget(explanation(QStringLiteral("CLIENTE\r\nSelecione esta opção para conectar-se ao\r\n"
                                                             "banco de dados em outro computador da rede."),
                                              installation));

    auto* serverBox = new QGroupBox(QStringLiteral("IP ou Nome do Servidor"), this);
    serverBox->setToolTip(platform::withPlainLineBreaks(QStringLiteral("Ex IP: 192.168.254.1\r\nEx Nome: SERVIDOR")));
    m_edIP = new QLineEdit(serverBox);
    m_edIP->setObjectName(QStringLiteral("edIP"));
    m_edIP->setToolTip(serverBox->toolTip());
    m_edIP->setEnabled(false);
    auto* serverLayout = new QVBoxLayout(serverBox);
    serverLayout->addWidget(m_edIP);

    // The caller tag is kept in a hidden edit. openedAtStartup reads it back, so any value other
    // than OpenedFromMainWindow, including an empty one, counts as start-up.
    m_edQuemChamou = new QLineEdit(quemChamou, this);
    m_edQuemChamou->setObjectName(QStringLiteral("edQuemChamou"));
    m_edQuemChamou->hide();

    m_confirm = new QPushButton(QStringLiteral("Confirmar"), this);
    m_confirm->setObjectName(QStringLiteral("btConfirmar"));
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("btCancelar"));
    // With auto-default off, pressing Enter inside a field does not click Confirmar or Cancelar.
    m_confirm->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);

    // Hidden until mirrorStarts calls showCopyProgress, so at first it takes no room in the
    // layout.
    m_copyPanel = new QWidget(this);
    m_copyStatus1 = new QLabel(m_copyPanel);
    m_copyStatus1->setObjectName(QStringLiteral("lblStatus1"));
    m_copyStatus2 = new QLabel(m_copyPanel);
    m_copyStatus2->setObjectName(QStringLiteral("lblStatus2"));
    m_copyProgress = new QProgressBar(m_copyPanel);
    m_copyProgress->setObjectName(QStringLiteral("pbCopia"));
    auto* copyLayout = new QVBoxLayout(m_copyPanel);
    copyLayout->setContentsMargins(0, 0, 0, 0);
    copyLayout->addWidget(m_copyStatus1);
    copyLayout->addWidget(m_copyStatus2);
    copyLayout->addWidget(m_copyProgress);
    m_copyPanel->hide();

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("stbStatus"));
    m_statusBar->setSizeGripEnabled(false);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 6);
    body->addWidget(installation);
    body->addWidget(serverBox);
    body->addLayout(buttons);
    body->addWidget(m_copyPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(body);
    layout->addStretch();
    layout->addWidget(m_statusBar);

    connect(m_clientChoice, &QRadioButton::toggled, this, [this](bool client) {
        m_edIP->setEnabled(client);
        if (client)
            m_edIP->setFocus();
    });
    forms::keepInLetterCase(m_edIP, forms::LetterCase::Upper);
    connect(m_confirm, &QPushButton::clicked, this, &TFIPServidor::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &TFIPServidor::reject);
    platform::EnterNavigation::install(this);
    // The size is fixed while the copy panel is still hidden; only showCopyProgress changes it
    // later.
    setFixedSize(sizeHint());

    // Warnings built from the stored credentials and the configured database are shown on the
    // status bar, joined by spaces, as soon as the dialog opens.
    const QStringList warnings = exposedLoginWarnings(m_context.root, platform::DbCredentials::read(m_context.root),
                                                      configuredDatabase(m_context.root));
    if (!warnings.isEmpty())
        m_statusBar->showMessage(warnings.join(QLatin1Char(' ')));
}

bool TFIPServidor::openedAtStartup() const { return m_edQuemChamou->text() != OpenedFromMainWindow; }

void TFIPServidor::reject()
{
    // Opened at start-up, the program cannot go on without a database.
    m_outcome = openedAtStartup() ? Outcome::ProgramEnds : Outcome::Closed;
    QDialog::reject();
}

// Repaints at once because the confirm handlers run synchronously; without this, the message would
// only appear after they return to the event loop.
void TFIPServidor::setStatus(const QString& text)
{
    m_statusBar->showMessage(text);
    m_statusBar->repaint();
}

// Each branch handles its own database and file errors; anything else that escapes is left to
// runScreenAction and the shared message service.
void TFIPServidor::confirm()
{
    forms::runScreenAction(m_context.messages, [this] {
        if (m_serverChoice->isChecked())
            confirmServer();
        else
            confirmClient();
    });
}

// The configuration file is written first. The server connection is then closed and reopened on
// the server database, and the local connection is opened. Only after that does the restart or
// start-up path run.
void TFIPServidor::confirmServer()
{
    const platform::InstallRoot& root = m_context.root;
    setStatus(QStringLiteral("Aguarde..."));
    try {
        require(writeServerDatabaseConfig(root));
        m_context.server.disconnect();
        m_context.connector.connectServer(m_context.server, root.serverDatabase());
        m_context.connector.connectLocal(m_context.local);
        // From the main window nothing is brought online. The mode is recorded and the program
        // ends, so the new file applies at the next start.
        if (!openedAtStartup()) {
            endForRestart(true);
            return;
        }
        bringOnline(platform::InstallationMode::Server);
        startup_messages::connectionMade().showWith(m_context.messages);
        finishAtStartup();
    } catch (const std::runtime_error& e) { // a database failure, or a configuration file not written
        // The exception text goes into the message. Clearing "Aguarde..." leaves the dialog ready
        // for another attempt.
        startup_messages::firebirdNotRunning(QString::fromUtf8(e.what())).showWith(m_context.messages);
        m_statusBar->clearMessage();
    }
}

// Unlike the server path, no file is written until the remote server has answered, its version has
// been accepted and the local connection is open. A failed connection or version check therefore
// writes nothing.
void TFIPServidor::confirmClient()
{
    const QString server = m_edIP->text().trimmed();
    if (server.isEmpty()) {
        startup_messages::serverAddressMissing().showWith(m_context.messages);
        m_edIP->setFocus();
        return;
    }
    const QString host = serverHost(server);
    if (m_context.machine.isThisMachine(host)) {
        const bool address = !QHostAddress(host).isNull();
        (address ? startup_messages::sameAddressAsThisMachine() : startup_messages::sameNameAsThisMachine())
            .showWith(m_context.messages);
        return;
    }

    const platform::InstallRoot& root = m_context.root;
    setStatus(QStringLiteral("Aguarde..."));
    try {
        m_context.server.disconnect();
        m_context.connector.connectServer(m_context.server, clientConnectionString(root, server));
        // A mismatch yields a message and stops before any file is written. An empty optional lets
        // setup continue.
        const ServerVersionCheck check = checkServerVersion(m_context.server.connection(), m_context.programVersion);
        if (const auto message =
                serverVersionMessage(check, m_context.programVersion, VersionMessageWording::ConfigurationScreen)) {
            message->showWith(m_context.messages);
            m_statusBar->clearMessage();
            return;
        }
        m_context.connector.connectLocal(m_context.local);
        require(writeClientDatabaseConfig(root, server));
        require(platform::writeMonitorConfig(root, host));
        if (!openedAtStartup()) {
            endForRestart(false);
            return;
        }
        bringOnline(platform::InstallationMode::Client);
        startup_messages::connectionMade().showWith(m_context.messages);
        finishAtStartup();
    } catch (const std::runtime_error&) { // a database failure, or a configuration file not written
        startup_messages::checkServerAndFirewall().showWith(m_context.messages);
        m_statusBar->clearMessage();
    }
}

// The reporter and its copy panel live only for this call, so DatabasesOnline must not keep the
// display past run(). The cash register callback is optional and is called only when set.
void TFIPServidor::bringOnline(platform::InstallationMode mode)
{
    ScreenOnlineReporter reporter(*this);
    DatabasesOnline(m_context, reporter).run(mode);
    if (m_context.refreshCashRegisterState)
        m_context.refreshCashRegisterState();
}

// The monitor is stopped before the restart message. A server choice asks for the program to
// restart, a client choice for the system. In both cases the outcome becomes ProgramEnds.
void TFIPServidor::endForRestart(bool serverChosen)
{
    m_context.session.setInstallationMode(serverChosen ? platform::InstallationMode::Server
                                                       : platform::InstallationMode::Client);
    startup_messages::connectionMade().showWith(m_context.messages);
    m_context.monitor.stop();
    (serverChosen ? startup_messages::programMustRestart() : startup_messages::systemMustRestart())
        .showWith(m_context.messages);
    m_outcome = Outcome::ProgramEnds;
    accept();
}

// accept() closes the dialog before the login is shown. The outcome is set afterwards from
// showLogin's result, so a cancelled login ends the program.
void TFIPServidor::finishAtStartup()
{
    accept();
    m_outcome = m_context.showLogin() ? Outcome::LoggedIn : Outcome::ProgramEnds;
}

// Width stays as it is. Height becomes at least CopyProgressHeight, or more if the layout now
// needs it with the panel visible.
void TFIPServidor::showCopyProgress()
{
    m_copyPanel->show();
    setFixedSize(width(), std::max(CopyProgressHeight, sizeHint().height()));
    repaint();
}

// The copy runs without returning to the event loop: each change is painted
// at once, after the layout takes in a longer text.
void TFIPServidor::repaintCopyProgress()
{
    layout()->activate();
    m_copyPanel->repaint();
}

} // namespace startup
