// The script of a scripted run, played at the host's idle points: its input
// goes to the keyboard and the mouse, its waits move the virtual clock, its
// snapshots are taken on the way. Once it has ended, the program has a
// minute of virtual time to end by itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/pollrow.h"
#include "platform/script.h"

namespace velta::platform {

class ScriptPlayer {
 public:
  // What the player asks of the host.
  struct Hooks {
    std::function<void(const std::string& name)> snapshot;  // takes snapshot `name`
    std::function<void()> close;                            // presses the window's close button
    std::function<int()> screenHeight;                      // of the frame shown; 0 while none is
    // The script has ended and the program has not: says so and sets the
    // status of the run, which the player then ends.
    std::function<void()> exhausted;
  };

  // The clock, the devices and the row are the host's and outlive the player.
  ScriptPlayer(std::deque<ScriptCommand> commands, Clock& clock, KeyBuffer& keys, MouseDevice& mouse, PollRow& row,
               Hooks hooks);

  // True while the script still has commands.
  bool Active() const { return !commands_.empty(); }

  // The next commands at one idle point: snapshots are taken on the way, a
  // wait lets time pass, an input ends the idle point. True when input was
  // delivered.
  bool Idle(IdleKind kind, std::uint64_t deadlineMs);
  // Delay(ms): the virtual time passes.
  void Pause(std::uint64_t ms);
  // Host::RoundBegins; a close request not yet taken ends the rounds.
  std::uint64_t RoundBegins(bool closeRequested);

 private:
  bool InputWaiting() const { return !keys_.Empty() || row_.MouseChanged(mouse_); }
  std::uint64_t PollReach(std::uint64_t target);
  void Deliver(const ScriptCommand& c);
  void PopCommand();
  // When the script has ended: the time its last command was taken.
  std::optional<std::uint64_t> ExhaustedAt() const;
  void PassExhaustedTime(std::uint64_t targetMs);
  // The virtual time that has passed, with what passed after the clock had
  // stopped at its end.
  std::uint64_t Passed() const { return clock_.NowMs() + pastEndMs_; }

  std::deque<ScriptCommand> commands_;
  Clock& clock_;
  KeyBuffer& keys_;
  MouseDevice& mouse_;
  PollRow& row_;
  Hooks hooks_;
  std::optional<std::uint64_t> endedAt_;  // in Passed() time
  std::uint64_t pastEndMs_ = 0;

  // The host as a repeating round found it (RoundBegins).
  struct RoundMark {
    std::uint64_t at = 0;        // the clock
    std::uint64_t waitLeft = 0;  // of the script's current wait
    std::size_t commands = 0;
    int emptyPolls = 0;
    bool afterInput = false;
    std::optional<std::int64_t> wakeIn;  // the wake moment, from `at` (a moment past: below 0)
    Regs lastMouseRead{};
    int sameMouseReads = 0;
    bool mouseReadValid = false;
  };
  std::optional<RoundMark> round_;
  std::uint64_t roundMs_ = 0;  // the length of the last round
  int alikeRounds_ = 0;        // rounds in a row of that length that left the host alike
};

}  // namespace velta::platform
