#pragma once

#include "startup/local_sync.h"
#include "startup/splash_reporter.h"
#include "sync/sync_progress.h"

#include <QString>

namespace data {
class DataModule;
}
namespace platform {
class MessageService;
class Session;
}

namespace synchronization {

// The client start-up's mirror step. Offline work left in the local database
// (the program was closed or ended while the server was unreachable) is
// offered for hand-back first, so the mirror that follows shows the server's
// stock after it; work declined stays for the resynchronisation screen.
class StartupSync final : public startup::LocalSync {
public:
    StartupSync(data::DataModule& server, data::DataModule& local, const platform::Session& session,
                platform::MessageService& messages, SyncProgress& progress);
    void synchronize() override;

private:
    void offerHandback();

    data::DataModule& m_server;
    data::DataModule& m_local;
    const platform::Session& m_session;
    platform::MessageService& m_messages;
    SyncProgress& m_progress;
};

// The mirror's status texts ("Tabela 2 de 10", "Sincronizando Produtos") on
// the start-up's splash, once it exists; its progress bar stays the start-up's.
class SplashProgress final : public SyncProgress {
public:
    void attach(startup::SplashReporter* splash) { m_splash = splash; }
    void setStatus(const QString& text) override
    {
        if (m_splash)
            m_splash->setStatus(text);
    }
    void setRange(int) override {}
    void setPosition(int) override {}

private:
    startup::SplashReporter* m_splash = nullptr;
};

// What the user is asked at start-up.
QString pendingWorkQuestion();

} // namespace synchronization
