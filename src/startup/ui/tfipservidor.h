#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace platform {
enum class InstallationMode;
}

namespace startup {

struct StartupContext;

// "CONFIGURAÇÃO DO BANCO DE DADOS": chooses whether the database lies on this
// machine ("Servidor") or on another one ("Cliente"), checks the choice by
// connecting, and writes DB.ini (and PING.INI for a client).
//
// Opened at start-up it brings the databases online and shows the login; opened from
// the main window (edQuemChamou "FPrinc") a confirmed change ends the program,
// so the new configuration applies at the next start.
class TFIPServidor final : public QDialog {
    Q_OBJECT
public:
    static inline const QString OpenedFromMainWindow = QStringLiteral("FPrinc");

    enum class Outcome {
        Closed,      // cancelled from the main window: nothing changed
        LoggedIn,    // opened at start-up, connected and a user logged in
        ProgramEnds, // cancelled at start-up, login cancelled, or a restart is needed
    };

    TFIPServidor(StartupContext& context, const QString& quemChamou, QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }

public Q_SLOTS:
    void reject() override;

private:
    class ScreenOnlineReporter;

    bool openedAtStartup() const;
    void confirm();
    void confirmServer();
    void confirmClient();
    void finishAtStartup();
    void endForRestart(bool serverChosen);
    void bringOnline(platform::InstallationMode mode);
    void showCopyProgress();
    void repaintCopyProgress();
    void setStatus(const QString& text);

    StartupContext& m_context;
    Outcome m_outcome = Outcome::Closed;

    QRadioButton* m_serverChoice;
    QRadioButton* m_clientChoice;
    QLineEdit* m_edIP;
    QLineEdit* m_edQuemChamou;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    QWidget* m_copyPanel;
    QLabel* m_copyStatus1;
    QLabel* m_copyStatus2;
    QProgressBar* m_copyProgress;
    QStatusBar* m_statusBar;
};

} // namespace startup
