#include "platform/signals.h"

#include <signal.h>

#include <array>
#include <csignal>

namespace velta::platform {

namespace {

constexpr std::array<int, 3> kTerminationSignals = {SIGTERM, SIGINT, SIGHUP};

struct SignalState {
  volatile std::sig_atomic_t pending = 0;
  std::array<struct sigaction, kTerminationSignals.size()> previous{};
  bool installed = false;
} signals;

// Async-signal-safe: only the note.
void NoteSignal(int number) { signals.pending = number; }

}  // namespace

void CatchTerminationSignals() {
  if (signals.installed) return;
  signals.pending = 0;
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
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i)
    sigaction(kTerminationSignals[i], &signals.previous[i], nullptr);
  signals.installed = false;
  signals.pending = 0;
}

int PendingTerminationSignal() { return signals.pending; }

}  // namespace velta::platform
