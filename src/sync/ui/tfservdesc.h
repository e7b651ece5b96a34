#pragma once

#include "sync/offline_handback.h"
#include "sync/sync_progress.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform {
class MessageService;
class Session;
} // namespace platform

namespace synchronization {

// What the resynchronisation screen works with.
struct ResyncContext {
    platform::MessageService& messages;
    platform::Session& session;
    // Drops the server connection and opens it again.
    std::function<void()> reconnect;
    // Moves the offline work to the server, reporting through progress.
    std::function<OfflineHandback::Result(SyncProgress& progress)> handBack;
    // After a hand-back: the main window's menus shown again and every state
    // read from the server (the cash register's) read again.
    std::function<void()> synchronized;
};

// The resynchronisation screen ("SINCRONIZAÇÃO"): asks for and runs the
// hand-back of the offline work once the server is reachable again. Closing
// it without "Sincronizar" does nothing.
class TFServDesc final : public QDialog, public SyncProgress {
    Q_OBJECT
public:
    explicit TFServDesc(ResyncContext context, QWidget* parent = nullptr);

    // Who opened it ("Princ", "Vendas"), kept in the hidden edQuemChamou.
    void setCaller(const QString& caller);
    QString caller() const;
    // Opened by hand: the explanation is not shown.
    void setExplanationHidden(bool hidden);

    void synchronize();

    void setStatus(const QString& text) override;
    void setRange(int maximum) override;
    void setPosition(int position) override;

    QLabel* statusLabel() const { return m_status; }
    QLabel* explanationLabel() const { return m_explanation; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* synchronizeButton() const { return m_synchronize; }

    static QString explanationText();

private:
    void showProgress();

    ResyncContext m_ctx;
    QLabel* m_explanation;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_synchronize;
    QLineEdit* m_caller;
};

} // namespace synchronization
