// Restores a backup over a database file through the embedded engine, for a
// test that kills it at any moment.
#include "maintenance/database_copies.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("uso: restore_kill_driver BASE COPIA\n", stderr);
        return 2;
    }
    try {
        maintenance::restoreDatabase({args[1], QStringLiteral("sysdba"), {}}, args[2], {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
