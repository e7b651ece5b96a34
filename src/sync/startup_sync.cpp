#include "sync/startup_sync.h"

#include "data/data_module.h"
#include "data/db_error.h"
#include "platform/message_service.h"
#include "platform/session.h"
#include "sync/local_mirror.h"
#include "sync/offline_handback.h"

namespace synchronization {

QString pendingWorkQuestion()
{
    return QStringLiteral("Este terminal guarda vendas e lançamentos feitos sem conexão com o servidor que ainda não "
                          "foram enviados a ele.\r\nDeseja enviá-los ao servidor agora?");
}

StartupSync::StartupSync(data::DataModule& server, data::DataModule& local, const platform::Session& session,
                         platform::MessageService& messages, SyncProgress& progress)
    : m_server(server)
    , m_local(local)
    , m_session(session)
    , m_messages(messages)
    , m_progress(progress)
{
}

void StartupSync::synchronize()
{
    offerHandback();
    LocalMirror(m_server.connection(), m_local.connection(), m_progress).run();
}

void StartupSync::offerHandback()
{
    if (!OfflineHandback::pending(m_local.connection()))
        return;
    if (!m_messages.ask(platform::MessageIcon::Question, QStringLiteral("Sincronização"), pendingWorkQuestion(),
                        platform::DefaultButton::Yes))
        return;
    try {
        OfflineHandback handback(m_server.connection(), m_local.connection(), m_session.machineNumber().toInt(),
                                 m_progress);
        const QString closed = OfflineHandback::closedShiftsText(handback.run());
        if (!closed.isEmpty())
            m_messages.show(platform::MessageIcon::Warning, QStringLiteral("Atenção"), closed);
    } catch (const data::DbError& e) {
        // What was not moved stays local for the resynchronisation screen.
        m_messages.show(platform::MessageIcon::Error, QStringLiteral("Erro"), e.text());
    }
}

} // namespace synchronization
