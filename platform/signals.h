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
// While the handlers are installed, a descriptor that becomes readable when
// a signal has been noted (for a thread that wakes a backend's wait, which
// a signal does not interrupt); -1 otherwise. Its bytes are not to be read.
int TerminationSignalWakeFd();

}  // namespace velta::platform
