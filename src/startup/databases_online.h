#pragma once

#include "startup/due_items.h"

#include <QString>

namespace platform {
enum class InstallationMode;
}

namespace startup {

class MirrorDisplay;
struct StartupContext;

// What bringing the databases online shows while it works. Start-up and the
// database configuration screen word some steps differently.
class OnlineReporter {
public:
    virtual ~OnlineReporter() = default;

    virtual void setStatus(const QString& text) = 0;
    // updbd.sql is about to run.
    virtual void updatingDatabase() = 0;
    // updbd.sql could not be read, deleted or run (the message is shown too).
    virtual void updateFailed() = 0;
    // The local mirror is about to be filled (client terminals); it shows its
    // progress on the display returned.
    virtual MirrorDisplay& mirrorStarts() = 0;
};

// Brings the two databases into use once the server connection is made and,
// on a client, the server's program version accepted: runs updbd.sql (the
// file is deleted before it runs, so a failing script is never retried; a
// failure is shown and the start goes on), records the program version on the
// server machine, connects the local database, fills the local mirror on a
// client, runs the start-up checks (their counts go to the context) and sets
// the installation mode. Start-up and the database configuration screen both
// run it. Throws data::DbError when a database cannot be used.
class DatabasesOnline {
public:
    DatabasesOnline(StartupContext& context, OnlineReporter& reporter);

    void run(platform::InstallationMode mode);

private:
    void applyUpdateScript();
    void runStartupChecks();

    StartupContext& m_context;
    OnlineReporter& m_reporter;
};

} // namespace startup
