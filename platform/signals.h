// Requests to end from outside the program: SIGTERM, SIGINT and SIGHUP are
// only noted when they arrive; the host ends the program through its exit
// path at its next idle point, with status 128 + the signal's number.
#pragma once

namespace velta::platform {

// Installs the handlers (a real run); a second signal of the same kind
// ends the process at once, should the program not reach an idle point.
void CatchTerminationSignals();
// Puts back what was there before CatchTerminationSignals and forgets a
// noted signal.
void ReleaseTerminationSignals();
// The signal noted and not yet taken, or 0.
int PendingTerminationSignal();

}  // namespace velta::platform
