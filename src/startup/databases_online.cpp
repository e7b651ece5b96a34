/*
 * Makes the server and local databases usable in a fixed order, reporting each step through an
 * OnlineReporter. The update script runs first, then the program version is recorded on the server
 * machine. The local connection follows, then the mirror fill on clients, then the due-item counts
 * stored in the context. The session's installation mode is set last, so it is only set when every
 * earlier step has returned.
 */
#include "startup/databases_online.h"

#include "data/data_module.h"
#include "platform/session.h"
#include "startup/database_connector.h"
#include "startup/local_sync.h"
#include "startup/server_version.h"
#include "startup/startup_context.h"
#include "startup/startup_messages.h"
#include "startup/update_script.h"

namespace startup {

DatabasesOnline::DatabasesOnline(StartupContext& context, OnlineReporter& reporter)
    : m_context(context), m_reporter(reporter)
{
}

void DatabasesOnline::run(platform::InstallationMode mode)
{
    const bool server = mode == platform::InstallationMode::Server;
    // The script runs before the other steps, so they work on the database as the script left it.
    applyUpdateScript();
    if (server)
        recordServerVersion(m_context.server, m_context.programVersion);
    // An already open local connection is kept as it is, so running again does not reconnect it.
    if (!m_context.local.connection().isOpen())
        m_context.connector.connectLocal(m_context.local);
    // The server machine's local database is opened, never filled.
    if (!server) {
        m_context.localSync.synchronize(m_reporter.mirrorStarts());
    }
    runStartupChecks();
    m_context.session.setInstallationMode(mode);
}

void DatabasesOnline::applyUpdateScript()
{
    if (!updateScriptExists(m_context.root))
        return;
    m_reporter.updatingDatabase();
    // Every outcome returns. A failed or untrusted script is reported and shown, but the run goes
    // on.
    switch (consumeUpdateScript(m_context.root, m_context.server.connection())) {
    case UpdateScriptOutcome::Applied:
        return;
    case UpdateScriptOutcome::Failed:
        m_reporter.updateFailed();
        startup_messages::updateScriptFailed().showWith(m_context.messages);
        return;
    case UpdateScriptOutcome::Untrusted:
        m_reporter.updateFailed();
        startup_messages::updateScriptNotTrusted().showWith(m_context.messages);
        return;
    }
}

void DatabasesOnline::runStartupChecks()
{
    const QDate today = m_context.today();
    data::Connection& server = m_context.server.connection();
    DueItems& due = m_context.dueItems;
    // Status texts are set one after another, each replacing the previous one.
    m_reporter.setStatus(QStringLiteral("Verificando tarefas..."));
    m_reporter.setStatus(QStringLiteral("Verificando contas a pagar..."));
    // The counts overwrite the context's previous values.
    due.payables = countDuePayables(server, today);
    // No query is run for the cheques.
    m_reporter.setStatus(QStringLiteral("Verificando Cheques Recebidos..."));
    m_reporter.setStatus(QStringLiteral("Verificando Contas a Receber..."));
    due.receivables = countDueReceivables(server, today);
    m_reporter.setStatus(QStringLiteral("Verificando estoque..."));
    due.lowStockProducts = countLowStockProducts(server);
}

} // namespace startup
