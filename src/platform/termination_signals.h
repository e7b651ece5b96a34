#pragma once

namespace platform {

// SIGTERM, SIGINT and SIGHUP end the application through its event loop:
// the handler only writes to a pipe, and the event loop then calls
// QCoreApplication::exit(0), which also ends every nested loop (modal
// dialogs, message boxes) and makes any later one return at once. Needs a
// QCoreApplication; calling it again only installs the handlers again.
void quitOnTerminationSignals();

// Installs the handlers again if quitOnTerminationSignals() ran. The
// database client library installs its own SIGINT and SIGTERM handlers at
// its first attachment; they shut down every attachment of the process and
// only then pass the signal on.
void reinstallTerminationHandlers();

// True once one of those signals has arrived.
bool terminationRequested();

} // namespace platform
