/*
 * Runs the client start-up's synchronisation step on the display the caller chose. synchronize
 * wraps that display in a DisplayedProgress, offers the hand-back of offline work through
 * offerHandback, and then runs LocalMirror with the same progress object, so any hand-back has
 * finished or failed before the mirror starts copying. offerHandback catches only data::DbError
 * and shows its text, so after such a failure the mirror still runs. Any other exception leaves
 * synchronize before the mirror runs.
 */
#include "sync/startup_sync.h"

#include "data/data_module.h"
#include "data/db_error.h"
#include "platform/message_service.h"
#include "platform/session.h"
#include "startup/mirror_display.h"
#include "sync/local_mirror.h"
#include "sync/offline_handback.h"

namespace synchronization {

namespace {

// The mirror's and the hand-back's progress on the display the caller chose.
class DisplayedProgress final : public SyncProgress {
public:
    explicit DisplayedProgress(startup::MirrorDisplay& display) : m_display(display) {}

    // Replaces the base class's "Tabela n de m" status line, so the display itself decides how a
    // starting table is shown.
    void tableStarts(int number, int count) override { m_display.tableStarts(number, count); }
    void setStatus(const QString& text) override { m_display.setStatus(text); }
    void setRange(int maximum) override { m_display.setRange(maximum); }
    void setPosition(int position) override { m_display.setPosition(position); }

private:
    startup::MirrorDisplay& m_display;
};

} // namespace

QString pendingWorkQuestion()
{
    return QStringLiteral("Este terminal guarda vendas e lançamentos feitos sem conexão com o servidor que ainda não "
                          "foram enviados a ele.\r\nDeseja enviá-los ao servidor agora?");
}

StartupSync::StartupSync(data::DataModule& server, data::DataModule& local, const platform::Session& session,
                         platform::MessageService& messages)
    : m_server(server), m_local(local), m_session(session), m_messages(messages)
{
}

void StartupSync::synchronize(startup::MirrorDisplay& display)
{
    DisplayedProgress progress(display);
    offerHandback(progress);
    LocalMirror(m_server.connection(), m_local.connection(), progress).run();
}

void StartupSync::offerHandback(SyncProgress& progress)
{
    // With nothing pending the user is not asked at all.
    if (!OfflineHandback::pending(m_local.connection()))
        return;
    // Declining returns without moving anything, so the work stays in the local database.
    if (!m_messages.ask(platform::MessageIcon::Question, QStringLiteral("Sincronização"), pendingWorkQuestion(),
                        platform::DefaultButton::Yes))
        return;
    try {
        OfflineHandback handback(m_server.connection(), m_local.connection(), m_session.machineNumber().toInt(),
                                 progress);
        // The text is empty unless work was booked into closed shifts, so the warning appears only
        // in that case.
        const QString closed = OfflineHandback::closedShiftsText(handback.run());
        if (!closed.isEmpty())
            m_messages.show(platform::MessageIcon::Warning, QStringLiteral("Atenção"), closed);
    } catch (const data::DbError& e) {
        // What was not moved stays local for the resynchronisation screen.
        m_messages.show(platform::MessageIcon::Error, QStringLiteral("Erro"), e.text());
    }
}

} // namespace synchronization
