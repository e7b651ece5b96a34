#pragma once

namespace app {

// SIGTERM, SIGINT and SIGHUP end the program through its event loop, also
// after the database client library has installed its own handlers.
void endProgramOnTerminationSignals();

} // namespace app
