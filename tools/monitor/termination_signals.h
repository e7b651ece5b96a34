#pragma once

namespace monitor {

// SIGTERM, SIGINT and SIGHUP end the event loop normally, so the lock file is
// released on the way out.
void quitOnTerminationSignals();

} // namespace monitor
