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

// Loads the script, deletes the file, then runs it, so a failing script is
// never retried. False when any of that failed.
bool consumeUpdateScript(const platform::InstallRoot& root, data::Connection& server);

} // namespace startup
