/*
 * Quits on termination signals now, and puts those handlers back each time the database layer
 * reports an attach.
 */
#include "app/termination.h"

#include "data/database.h"
#include "platform/termination_signals.h"

namespace app {

void endProgramOnTerminationSignals()
{
    platform::quitOnTerminationSignals();
    data::setAttachObserver(&platform::reinstallTerminationHandlers);
}

} // namespace app
