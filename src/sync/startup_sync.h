#pragma once

#include "startup/local_sync.h"
#include "sync/sync_progress.h"

#include <QString>

namespace data {
class DataModule;
}
namespace platform {
class MessageService;
class Session;
} // namespace platform

namespace synchronization {

// The client start-up's mirror step. Offline work left in the local database
// (the program was closed or ended while the server was unreachable) is
// offered for hand-back first, so the mirror that follows shows the server's
// stock after it; work declined stays for the resynchronisation screen.
class StartupSync final : public startup::LocalSync {
public:
    StartupSync(data::DataModule& server, data::DataModule& local, const platform::Session& session,
                platform::MessageService& messages);
    void synchronize(startup::MirrorDisplay& display) override;

private:
    void offerHandback(SyncProgress& progress);

    data::DataModule& m_server;
    data::DataModule& m_local;
    const platform::Session& m_session;
    platform::MessageService& m_messages;
};

// What the user is asked at start-up.
QString pendingWorkQuestion();

} // namespace synchronization
