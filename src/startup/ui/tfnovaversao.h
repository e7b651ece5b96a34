#pragma once

#include "forms/screen_shell.h"
#include "platform/install_root.h"
#include "startup/update_settings.h"

#include <QElapsedTimer>
#include <QFile>

#include <functional>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QStatusBar;
class QTextBrowser;

namespace startup {

// What the update screen works with.
struct UpdateScreenContext {
    platform::MessageService& messages;
    platform::InstallRoot root;
    UpdateSettings settings;
    QString runningVersion;
    // False only when the system says this machine has no internet connection.
    std::function<bool()> internetAvailable;
    // Ends the program and starts the installer.
    std::function<void(const QString& installer)> startInstaller;
};

// The update manager: "Verificar" asks the update server which versions
// exist and offers the selected one; "Download" fetches its package, which
// is installed only when its signature verifies; "Cancelar" aborts the transfer.
class TFNovaVersao final : public forms::ScreenShell {
    Q_OBJECT
public:
    static inline const QString FromMainWindow = QStringLiteral("FPrinc");
    static inline const QString FromStartup = QStringLiteral("Inicializacao");

    explicit TFNovaVersao(UpdateScreenContext context, QWidget* parent = nullptr);
    ~TFNovaVersao() override;

    void setCaller(const QString& caller);
    void verify();
    void download();
    void cancel();

    QLabel* offeredVersion() const { return m_offered; }
    QTextBrowser* notes() const { return m_notes; }
    QLineEdit* fileNameEdit() const { return m_fileName; }
    QLineEdit* sizeEdit() const { return m_size; }
    QDateEdit* releaseDate() const { return m_released; }
    QProgressBar* progressBar() const { return m_progress; }
    QString panelText(int panel) const;
    QPushButton* verifyButton() const { return m_verify; }
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* exitButton() const { return m_exit; }

    // "<a>"-linked plain text for the notes pane.
    static QString linkedNotes(const QString& text);

public Q_SLOTS:
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void done(int result) override;

private:
    void setButtons(bool verify, bool download, bool cancel, bool exit);
    void clearPanels();
    void showProgress(qint64 received, qint64 total);
    void transferEnded();
    void transferFailed();
    void install();

    UpdateScreenContext m_context;
    QString m_caller;
    QString m_link;
    QString m_signature;
    QLabel* m_offered;
    QGroupBox* m_notesBox;
    QTextBrowser* m_notes;
    QLineEdit* m_fileName;
    QLineEdit* m_size;
    QDateEdit* m_released;
    QProgressBar* m_progress;
    QStatusBar* m_status;
    QList<QLabel*> m_panels;
    QPushButton* m_download;
    QPushButton* m_cancel;
    QPushButton* m_exit;
    QPushButton* m_verify;
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    QFile m_part;
    QElapsedTimer m_clock;
    bool m_abortedByUser = false;
};

} // namespace startup
