#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>

namespace velta::platform {

namespace {

constexpr std::array<int, 3> kTerminationSignals = {SIGTERM, SIGINT, SIGHUP};

// Signals of one kind that arrive within this many ms of the first count as
// that one: timeout(1) sends its signal to the program and then to the
// program's process group, so both arrive at once.
constexpr std::int64_t kTogetherMs = 100;

struct SignalState {
  volatile std::sig_atomic_t pending = 0;
  // When each signal first arrived, in ms of the monotonic clock; -1: not yet.
  std::array<volatile std::int64_t, kTerminationSignals.size()> firstAtMs{};
  int wake[2] = {-1, -1};  // a byte is written to wake[1] for every signal noted
  std::array<struct sigaction, kTerminationSignals.size()> previous{};
  std::array<bool, kTerminationSignals.size()> caught{};
  bool installed = false;
} signals;

// Async-signal-safe (clock_gettime is).
std::int64_t MonotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Async-signal-safe: the note, and a byte that wakes a thread waiting for it.
// The first signal is the one noted. A signal that came before, again more
// than kTogetherMs later, ends the process at once by its default action (the
// program has not reached an idle point in that time).
void NoteSignal(int number) {
  const int saved = errno;
  const std::int64_t now = MonotonicMs();
  std::size_t kind = 0;
  while (kind + 1 < kTerminationSignals.size() && kTerminationSignals[kind] != number) ++kind;
  if (signals.pending == 0) signals.pending = number;
  if (signals.firstAtMs[kind] < 0) {
    signals.firstAtMs[kind] = now;
  } else if (now - signals.firstAtMs[kind] >= kTogetherMs) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(number, &byDefault, nullptr);
    ::raise(number);  // delivered when this handler returns
  }
  if (signals.wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signals.wake[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

void CatchTerminationSignals() {
  if (signals.installed) return;
  signals.pending = 0;
  for (auto& at : signals.firstAtMs) at = -1;
  if (signals.wake[0] < 0 && ::pipe2(signals.wake, O_CLOEXEC | O_NONBLOCK) != 0) signals.wake[0] = signals.wake[1] = -1;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  for (int number : kTerminationSignals) sigaddset(&action.sa_mask, number);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    // A signal ignored when the program started (nohup, a shell's `&`
    // without job control) stays ignored.
    sigaction(kTerminationSignals[i], nullptr, &signals.previous[i]);
    signals.caught[i] = signals.previous[i].sa_handler != SIG_IGN;
    if (signals.caught[i]) sigaction(kTerminationSignals[i], &action, nullptr);
  }
  signals.installed = true;
}

void ReleaseTerminationSignals() {
  if (!signals.installed) return;
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i)
    if (signals.caught[i]) sigaction(kTerminationSignals[i], &signals.previous[i], nullptr);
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
