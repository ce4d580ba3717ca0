#include "platform/scriptplayer.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/exitchain.h"

namespace velta::platform {

namespace {

// Virtual time an exhausted script waits for the program to end by itself.
constexpr std::uint64_t kExhaustedLimitMs = 60000;
// Virtual time an empty poll lets pass of a script's wait, for the first
// empty polls of a row; the polls after them have nothing to do before the
// next command or the moment their loop asked to be woken by, and the
// clock goes there at once.
constexpr std::uint64_t kPollStepMs = 1;
// Screen height used to turn script coordinates around while no frame is shown.
constexpr int kDefaultScreenHeight = 350;
constexpr std::uint64_t kNoEnd = ~std::uint64_t{0};

}  // namespace

ScriptPlayer::ScriptPlayer(std::deque<ScriptCommand> commands, Clock& clock, KeyBuffer& keys, MouseDevice& mouse,
                           PollRow& row, Hooks hooks)
    : commands_(std::move(commands)), clock_(clock), keys_(keys), mouse_(mouse), row_(row), hooks_(std::move(hooks)) {
  if (commands_.empty()) endedAt_ = Passed();
}

// How far an empty poll lets virtual time go towards `target`: a step for
// the first polls of a row and while input waits to be taken, then at once
// to the moment the polling loop asked to be woken by, or to `target`.
std::uint64_t ScriptPlayer::PollReach(std::uint64_t target) {
  const std::uint64_t now = clock_.NowMs();
  if (target <= now) return now;
  row_.LapseWake(now);
  // Input not taken yet is something to act on at once.
  if (InputWaiting()) row_.emptyPolls = 0;
  if (++row_.emptyPolls <= kQuickPolls) return std::min(target, now + kPollStepMs);
  return row_.wakeBy ? std::min(target, *row_.wakeBy) : target;
}

bool ScriptPlayer::Idle(IdleKind kind, std::uint64_t deadlineMs) {
  while (!commands_.empty()) {
    ScriptCommand& c = commands_.front();
    if (c.kind == ScriptCommand::Kind::Snap) {
      hooks_.snapshot(c.name);
      PopCommand();
      continue;
    }
    if (c.kind == ScriptCommand::Kind::Text) {
      const Byte character = static_cast<Byte>(c.name[c.typed++]);
      if (c.typed >= c.name.size()) PopCommand();
      row_.emptyPolls = 0;
      keys_.PushChar(character);
      return true;
    }
    if (c.kind != ScriptCommand::Kind::Wait) {
      ScriptCommand input = c;
      PopCommand();
      Deliver(input);
      return true;
    }
    if (kind == IdleKind::Poll) {
      // A poll lets a part of the wait pass, so that the program goes on
      // polling for the whole wait, as it would while a person pauses,
      // before the next command arrives.
      const std::uint64_t now = clock_.NowMs();
      const std::uint64_t end = c.ms > kNoEnd - now ? kNoEnd : now + c.ms;
      const std::uint64_t step = c.ms == 0 ? 0 : PollReach(end) - now;
      clock_.Advance(step);
      c.ms -= std::min(step, c.ms);
      if (c.ms == 0) PopCommand();
      return false;
    }
    if (kind == IdleKind::Block) {
      clock_.Advance(c.ms);
      PopCommand();
      return false;
    }
    std::uint64_t now = clock_.NowMs();
    std::uint64_t needed = deadlineMs > now ? deadlineMs - now : 0;
    if (c.ms > needed) {
      clock_.Advance(needed);
      c.ms -= needed;
      return false;
    }
    clock_.Advance(c.ms);
    PopCommand();
    if (clock_.NowMs() >= deadlineMs) return false;
  }
  // The minute of an exhausted script counts from when the program has
  // taken the last of its input: keys (or a click) it has not read yet keep
  // it going, a millisecond a poll.
  if (InputWaiting()) endedAt_ = Passed();
  std::uint64_t now = clock_.NowMs();
  const std::uint64_t limit = *ExhaustedAt() + kExhaustedLimitMs;
  std::uint64_t target = limit;
  if (kind == IdleKind::Poll) target = std::max(PollReach(limit), now + 1);
  if (kind == IdleKind::Timed) target = std::max(now, deadlineMs);
  PassExhaustedTime(target);
  return false;
}

void ScriptPlayer::Pause(std::uint64_t ms) {
  if (!ExhaustedAt()) {
    clock_.Advance(ms);
    return;
  }
  PassExhaustedTime(clock_.NowMs() + ms);
}

std::uint64_t ScriptPlayer::RoundBegins(bool closeRequested) {
  const bool waiting = Active() && commands_.front().kind == ScriptCommand::Kind::Wait && keys_.Empty() &&
                       !closeRequested && !InputWaiting();
  if (!waiting) {
    round_.reset();
    alikeRounds_ = 0;
    return 0;
  }
  ScriptCommand& wait = commands_.front();
  // Mouse reads in a row past the fourth all count alike.
  RoundMark mark{clock_.NowMs(), wait.ms, commands_.size(), row_.emptyPolls, row_.afterInput, std::nullopt,
                 row_.lastMouseRead, std::min(row_.sameMouseReads, kSameMouseReadsBeforeIdle), row_.mouseReadValid};
  if (row_.wakeBy) mark.wakeIn = static_cast<std::int64_t>(*row_.wakeBy - mark.at);
  const auto alike = [](const RoundMark& a, const RoundMark& b) {
    return a.commands == b.commands && a.emptyPolls == b.emptyPolls && a.afterInput == b.afterInput &&
           a.wakeIn == b.wakeIn && a.lastMouseRead.bx == b.lastMouseRead.bx &&
           a.lastMouseRead.cx == b.lastMouseRead.cx && a.lastMouseRead.dx == b.lastMouseRead.dx &&
           a.sameMouseReads == b.sameMouseReads && a.mouseReadValid == b.mouseReadValid;
  };
  if (round_ && alike(*round_, mark) && mark.at > round_->at && round_->waitLeft - mark.waitLeft == mark.at - round_->at) {
    const std::uint64_t length = mark.at - round_->at;
    alikeRounds_ = length == roundMs_ ? alikeRounds_ + 1 : 0;
    roundMs_ = length;
  } else {
    alikeRounds_ = 0;
    roundMs_ = 0;
  }
  // Whole rounds that end before the wait does, the last of them left to
  // run; and no further than the clock can go.
  const std::uint64_t rounds = alikeRounds_ >= 1 ? (mark.waitLeft - 1) / roundMs_ : 0;
  std::uint64_t passed = 0;
  if (rounds >= 2 && clock_.Later((rounds - 1) * roundMs_) == mark.at + (rounds - 1) * roundMs_) {
    passed = rounds - 1;
    const std::uint64_t skipped = passed * roundMs_;
    clock_.Advance(skipped);
    wait.ms -= skipped;
    mark.at += skipped;
    mark.waitLeft -= skipped;
    if (row_.wakeBy) row_.wakeBy = *row_.wakeBy + skipped;
  }
  round_ = mark;
  return passed;
}

void ScriptPlayer::PopCommand() {
  commands_.pop_front();
  if (commands_.empty()) endedAt_ = Passed();
}

std::optional<std::uint64_t> ScriptPlayer::ExhaustedAt() const {
  if (!commands_.empty()) return std::nullopt;
  return endedAt_;
}

// Lets virtual time pass towards `target` after the script has ended; the
// run ends when the limit is reached. The limit is reported once: a later
// idle point (an exit procedure's) only ends again. Time that the stopped
// clock cannot take still counts towards the limit, so that a program
// polling at the clock's end comes to its own end first, as it would
// anywhere else, or is ended a minute later.
void ScriptPlayer::PassExhaustedTime(std::uint64_t target) {
  const std::uint64_t limit = *ExhaustedAt() + kExhaustedLimitMs;
  const std::uint64_t passed = Passed();
  if (passed >= limit) throw HaltSignal{0};
  const std::uint64_t now = clock_.NowMs();
  const std::uint64_t step = std::min(target > now ? target - now : 0, limit - passed);
  clock_.Advance(step);
  pastEndMs_ += step - (clock_.NowMs() - now);
  if (Passed() < limit) return;
  hooks_.exhausted();
  throw HaltSignal{0};
}

void ScriptPlayer::Deliver(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  row_.emptyPolls = 0;
  switch (c.kind) {
    case Kind::Char: keys_.PushChar(c.code); break;
    case Kind::Extended: keys_.PushExtended(c.code); break;
    case Kind::Move: {
      int height = hooks_.screenHeight();
      if (height <= 0) height = kDefaultScreenHeight;
      // Any coordinates of a script: the driver keeps the pointer in its range.
      const std::int64_t y = std::int64_t{height} - 1 - c.y;
      mouse_.MoveTo(c.x, static_cast<int>(std::clamp<std::int64_t>(y, INT_MIN, INT_MAX)));
      break;
    }
    case Kind::Press: mouse_.SetButton(0, true); break;
    case Kind::Release: mouse_.SetButton(0, false); break;
    case Kind::Close: hooks_.close(); break;
    case Kind::Wait:
    case Kind::Snap:
    case Kind::Text: break;
  }
}

}  // namespace velta::platform
