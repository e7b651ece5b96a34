// Hands a terminal's offline work back to the server and exits; the kill
// test ends it with SIGKILL at chosen moments.
//
//   tst_handback_kill_driver SERVER LOCAL.FDB
//
// SERVER is a file or host/port:path (password in BALCORA_TEST_DB_PASSWORD).
#include "data/connection.h"
#include "sync/offline_handback.h"
#include "sync/sync_progress.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    data::Connection server(data::Role::Server);
    data::Connection local(data::Role::Local);
    server.open({args[1], QStringLiteral("SYSDBA"), qEnvironmentVariable("BALCORA_TEST_DB_PASSWORD")});
    local.open({args[2], QStringLiteral("SYSDBA"), QString()});
    synchronization::SilentProgress silent;
    synchronization::OfflineHandback(server, local, 12, silent).run();
    return 0;
}
