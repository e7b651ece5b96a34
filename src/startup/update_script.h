#pragma once

namespace data {
class Connection;
}
namespace platform {
class InstallRoot;
}

namespace startup {

// updbd.sql: a database update script placed in the install root, run once
// on the server connection through the shared script runner.

bool updateScriptExists(const platform::InstallRoot& root);

enum class UpdateScriptOutcome {
    Applied,
    Failed,
    // Not a regular file owned by this program's user and writable by it
    // alone (anyone else could have written the SQL): left in place, not run.
    Untrusted,
};

// Loads the script, deletes the file, then runs it, so a failing script is
// never retried.
UpdateScriptOutcome consumeUpdateScript(const platform::InstallRoot& root, data::Connection& server);

} // namespace startup
