#pragma once

#include "platform/message_service.h"

#include <QString>

namespace startup {

// A message box as start-up and the database configuration screen show it.
struct StartupMessage {
    platform::MessageIcon icon;
    QString caption;
    QString text;

    void showWith(platform::MessageService& messages) const { messages.show(icon, caption, text); }
};

namespace startup_messages {

StartupMessage databaseConfigMissing();
StartupMessage sameAddressAsThisMachine();
StartupMessage sameNameAsThisMachine();
StartupMessage addressUnreachable();
StartupMessage nameUnreachable();
// The local database server could not be reached or could not open the file;
// detail is the engine's own reason, shown after the advice.
StartupMessage firebirdNotRunning(const QString& detail);
// A client configuration whose server could not be used.
StartupMessage checkServerAndFirewall();

StartupMessage serverAddressMissing();
StartupMessage connectionMade();
StartupMessage programMustRestart();
StartupMessage systemMustRestart();
StartupMessage updateScriptFailed();
// updbd.sql left in place: it could have been written by another user.
StartupMessage updateScriptNotTrusted();
// The disk of `folder` is full: the databases could not be opened safely.
StartupMessage diskFull(const QString& folder);

} // namespace startup_messages

} // namespace startup
