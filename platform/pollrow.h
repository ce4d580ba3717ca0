// The host's count of the idle points in a row that found nothing, and what
// the program last read of the mouse: how a polling loop that has nothing to
// do is told from one that acts. The host's idle points and the script
// player share it.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/devices.h"

namespace velta::platform {

// Empty polls in a row that return at once; each further one sleeps until
// input arrives or the moment a polling loop asked to be woken by (in a
// scripted run: lets the clock go there at once).
inline constexpr int kQuickPolls = 8;
// A loop may read the mouse several times in one pass; only a read that
// finds nothing new after this many such reads is an empty poll, so that a
// change of buttons or position is seen by every read of a pass or two.
inline constexpr int kSameMouseReadsBeforeIdle = 4;

enum class IdleKind { Poll, Block, Timed };

struct PollRow {
  int emptyPolls = 0;
  bool afterInput = false;  // the last wait that ended a row of polls delivered input
  std::optional<std::uint64_t> wakeBy;  // the moment a polling loop asked to be woken by
  Regs lastMouseRead{};
  int sameMouseReads = 0;
  bool mouseReadValid = false;

  // A wake moment that has come lapses, and the polls after it start a new
  // row of quick polls, so that the loop that asked for it sees its time
  // limit before any poll sleeps again.
  void LapseWake(std::uint64_t now) {
    if (!wakeBy || *wakeBy > now) return;
    wakeBy.reset();
    emptyPolls = 0;
  }

  // Whether the mouse would answer otherwise than it last did.
  bool MouseChanged(const MouseDevice& mouse) const {
    if (!mouse.Installed() || !mouseReadValid) return false;
    Regs now;
    now.ax = 3;
    mouse.Peek(now);
    return now.bx != lastMouseRead.bx || now.cx != lastMouseRead.cx || now.dx != lastMouseRead.dx;
  }
};

}  // namespace velta::platform
