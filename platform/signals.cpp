/*
 * Turns termination signals into a number that ordinary code polls and a pipe byte that wakes a
 * waiting thread. Handler and functions share the static `signals` object: CatchTerminationSignals
 * fills it, and ReleaseTerminationSignals restores the old handlers and closes the pipe.
 */
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace velta::platform {

namespace {

constexpr std::array<int, 3> kTerminationSignals = {SIGTERM, SIGINT, SIGHUP};

struct SignalState {
  volatile std::sig_atomic_t pending = 0;
  int wake[2] = {-1, -1};  // a byte is written to wake[1] for every signal noted
  std::array<struct sigaction, kTerminationSignals.size()> previous{};
  bool installed = false;
} signals;

// Async-signal-safe: the note, and a byte that wakes a thread waiting for it.
void NoteSignal(int number) {
  signals.pending = number;
  if (signals.wake[1] >= 0) {
    // The interrupted code may be about to test errno, so a failed write here must not change it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signals.wake[1], &byte, 1);
    errno = saved;
  }
}

}  // namespace

void CatchTerminationSignals() {
  if (signals.installed) return;
  signals.pending = 0;
  // Non-blocking, so that a full pipe fails the handler's write instead of hanging it. Without a
  // pipe both ends are -1 and signals are still noted, but wake nobody.
  if (signals.wake[0] < 0 && ::pipe2(signals.wake, O_CLOEXEC | O_NONBLOCK) != 0) signals.wake[0] = signals.wake[1] = -1;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i)
    sigaction(kTerminationSignals[i], &action, &signals.previous[i]);
  signals.installed = true;
}

void ReleaseTerminationSignals() {
  if (!signals.installed) return;
  // Handlers go back before the pipe closes, so that a later signal cannot write to a closed or
  // reused descriptor.
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i)
    sigaction(kTerminationSignals[i], &signals.previous[i], nullptr);
  signals.installed = false;
  signals.pending = 0;
  for (int& fd : signals.wake) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int PendingTerminationSignal() { return signals.pending; }

int TerminationSignalWakeFd() { return signals.installed ? signals.wake[0] : -1; }

}  // namespace velta::platform
