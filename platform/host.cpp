#include "platform/host.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "platform/display.h"
#include "platform/signals.h"

namespace velta::platform {

namespace {

// Virtual time an exhausted script waits for the program to end by itself.
constexpr std::uint64_t kExhaustedLimitMs = 60000;
// Empty polls in a row that return at once; each further one sleeps until
// input arrives or the moment a polling loop asked to be woken by.
constexpr int kQuickPolls = 8;
// Right after input the allowance is larger: the pass of a loop that takes
// a click may read the pointer once for every item of a list (each read
// after the fourth alike an empty poll), and none of those reads may sleep
// until the next input before the pass has acted on the click.
constexpr int kQuickPollsAfterInput = 256;
constexpr int kSameMouseReadsBeforeIdle = 4;
// Virtual time an empty poll lets pass of a script's wait, for the first
// empty polls of a row; the polls after them have nothing to do before the
// next command or the moment their loop asked to be woken by, and the
// clock goes there at once.
constexpr std::uint64_t kPollStepMs = 1;
// A headless run without a script has no input: its blocking reads sleep
// this long at a time.
constexpr std::uint64_t kQuietPollMs = 10;
// Screen height used to turn script coordinates around while no frame is shown.
constexpr int kDefaultScreenHeight = 350;

constexpr std::uint64_t kNoEnd = ~std::uint64_t{0};

constexpr Byte kEnter = 0x0D;
constexpr Byte kBackspace = 0x08;

struct HostRegistry {
  Host* current = nullptr;
} theRegistry;

bool RunsScripted(const Options& o, const std::optional<std::string>& scriptText) {
  return scriptText.has_value() || !o.scriptFile.empty() || o.headless;
}

// Only a regular file of at most this many bytes is read as a script.
constexpr std::size_t kLargestScript = 256u << 20;

std::vector<Byte> ReadScriptFile(const std::string& path) {
  int error = 0;
  auto bytes = ReadRegularFile(path, kLargestScript, error);
  if (!bytes) {
    const char* why = error == DosError::kInsufficientMemory ? " (longer than 256 MB)" : "";
    throw std::runtime_error("cannot read the script " + path + why);
  }
  return std::move(*bytes);
}

std::deque<ScriptCommand> LoadScript(const Options& o, const std::optional<std::string>& scriptText) {
  std::vector<Byte> file;
  std::string_view text;
  if (scriptText) {
    text = *scriptText;
  } else if (!o.scriptFile.empty()) {
    file = ReadScriptFile(o.scriptFile);
    text = std::string_view(reinterpret_cast<const char*>(file.data()), file.size());
  }
  std::string error;
  auto commands = ParseScript(text, error);
  if (!commands) throw std::runtime_error(o.scriptFile.empty() || scriptText ? error : o.scriptFile + ": " + error);
  return std::move(*commands);
}

void SleepMs(std::uint64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A drive's folder must exist and be a folder.
void CheckDriveFolder(char letter, const std::string& dir) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(dir.empty() ? "." : dir, ec);
  const std::string what = letter == 'C' ? "the data folder " + dir : "the folder " + dir + " of drive " + letter + ":";
  if (!std::filesystem::exists(status)) throw std::runtime_error(what + " does not exist");
  if (!std::filesystem::is_directory(status)) throw std::runtime_error(what + " is not a folder");
}

// Removes the last UTF-8 character of `s` (a backspace on the console).
void EraseLastCharacter(std::string& s) {
  while (!s.empty()) {
    bool lead = (static_cast<unsigned char>(s.back()) & 0xC0) != 0x80;
    s.pop_back();
    if (lead) break;
  }
}

std::string SnapshotPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name + ".png";
  return dir + (dir.back() == '/' ? "" : "/") + name + ".png";
}

}  // namespace

Host::Host(Options opts, std::unique_ptr<Backend> backend, std::optional<std::string> scriptText)
    : options(std::move(opts)),
      dos(options.dataDir),
      heap(static_cast<std::size_t>(options.heapKB) * 1024),
      clock(RunsScripted(options, scriptText)),
      mouse(options.mouse),
      video(options.adapter),
      out(&std::cout),
      err(&std::cerr),
      backend_(std::move(backend)) {
  CheckDriveFolder('C', options.dataDir);
  if (!options.userDataDir.empty()) dos.SetUserFolder('C', options.userDataDir);
  for (const auto& [letter, dir] : options.drives) {
    CheckDriveFolder(letter, dir);
    dos.MapDrive(letter, dir, letter == 'A' || letter == 'B' ? 0xF0 : 0xF8);
  }
  if (dos.SetCurrentDrive(options.currentDrive) != DosError::kNone) {
    throw std::runtime_error(std::string("drive ") + options.currentDrive + ": is not mapped");
  }
  if (clock.IsVirtual()) {
    script_ = LoadScript(options, scriptText);
    if (script_->empty()) scriptEndedAt_ = Passed();
  }
  // What a run writes never goes over its script or what it reads.
  std::vector<std::string> snapshotFiles;
  if (script_) {
    for (const ScriptCommand& c : *script_)
      if (c.kind == ScriptCommand::Kind::Snap) snapshotFiles.push_back(SnapshotPath(options.snapshotDir, c.name));
  }
  if (std::string why = OutputPlaceError(options, snapshotFiles); !why.empty()) throw std::runtime_error(why);
  if (!options.traceFile.empty() && !trace.OpenFile(options.traceFile)) {
    throw std::runtime_error("cannot write the trace " + options.traceFile);
  }
  outputRoutine = ConsoleRoutine();
}

Host::~Host() = default;

bool Host::KeyPressed() {
  if (!keys.Empty()) return true;
  IdlePoll();
  return !keys.Empty();
}

Byte Host::ReadKey() {
  while (keys.Empty()) IdleBlock();
  return keys.Pop();
}

// A read of the position and buttons that would answer what the previous
// one did is an empty poll.
void Host::MouseCall(Regs& r) {
  if (r.ax == 0 && mouse.Installed()) {
    ResetMouse(r);
    return;
  }
  if (r.ax != 3 || !mouse.Installed()) {
    mouse.Call(r);
    return;
  }
  Regs probe = r;
  mouse.Peek(probe);
  const bool same = mouseReadValid_ && probe.bx == lastMouseRead_.bx && probe.cx == lastMouseRead_.cx &&
                    probe.dx == lastMouseRead_.dx;
  sameMouseReads_ = same ? sameMouseReads_ + 1 : 0;
  // A loop may read the mouse several times in one pass; only a read that
  // finds nothing new after four such reads is an empty poll, so that a
  // change of buttons or position is seen by every read of a pass or two.
  if (sameMouseReads_ >= kSameMouseReadsBeforeIdle) IdlePoll();
  mouse.Call(r);
  if (r.bx != probe.bx || r.cx != probe.cx || r.dx != probe.dx) sameMouseReads_ = 0;
  lastMouseRead_ = r;
  mouseReadValid_ = true;
}

// A reset covers the screen of the video mode and centres the pointer; in a
// window the pointer then stands where the user's pointer is.
void Host::ResetMouse(Regs& r) {
  if (frameSource_) {
    const auto [width, height] = frameSource_->GraphicsScreenSize();
    mouse.SetScreen(width, height);
  }
  mouse.Call(r);
  if (backend_ && !script_) backend_->PointerAfterReset(*this);
}

// Standard output receives UTF-8 with "\n" line ends (a CR is dropped); the
// trace receives each completed line.
void Host::ConsoleWrite(std::string_view bytes, CodePage page) {
  if (screenSink_) screenSink_(bytes);
  std::string visible;
  visible.reserve(bytes.size());
  for (char c : bytes) {
    if (c != '\r') visible += c;
  }
  *out << ToUtf8(visible, page, true);
  out->flush();
  if (!trace.Active()) return;
  for (char c : visible) {
    if (c == '\n') {
      trace.Console(Now(), consoleLine_);
      consoleLine_.clear();
    } else if (static_cast<Byte>(c) == kBackspace) {
      EraseLastCharacter(consoleLine_);
    } else {
      consoleLine_ += ToUtf8(std::string_view(&c, 1), page, true);
    }
  }
}

std::string Host::ConsoleReadLine() {
  constexpr std::size_t kMaxLine = 255;
  std::string line;
  for (;;) {
    Byte b = ReadKey();
    if (b == 0) {
      ReadKey();  // the scan code of an extended key, which a line ignores
      continue;
    }
    if (b == kEnter) break;
    if (b == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        ConsoleWrite("\b \b");
      }
      continue;
    }
    if (b < 0x20 || line.size() >= kMaxLine) continue;
    line += static_cast<char>(b);
    ConsoleWrite(line.substr(line.size() - 1));
  }
  ConsoleWrite("\r\n");
  return line;
}

void Host::StdWrite(std::string_view bytes, CodePage page) {
  if (outputRoutine.write) outputRoutine.write(bytes, page);
}

void Host::StdWriteLine(std::string_view bytes, CodePage page) {
  std::string line(bytes);
  line += "\r\n";
  StdWrite(line, page);
}

OutputRoutine Host::ConsoleRoutine() {
  return OutputRoutine{[this](std::string_view bytes, CodePage page) { ConsoleWrite(bytes, page); }};
}

void Host::IdlePoll() { Idle(IdleKind::Poll, 0); }

void Host::IdleBlock() { Idle(IdleKind::Block, 0); }

bool Host::IdleUntil(std::uint64_t deadlineMs) { return Idle(IdleKind::Timed, deadlineMs); }

void Host::Pause(std::uint64_t ms) {
  EndIfStopped();
  if (!clock.IsVirtual()) {
    std::uint64_t deadline = Now() + ms;
    for (std::uint64_t now = Now(); now < deadline; now = Now()) {
      PresentIfChanged();
      if (backend_) {
        backend_->Wait(*this, deadline);
      } else {
        SleepMs(deadline - now);
      }
      EndIfStopped();
    }
    return;
  }
  if (!ScriptExhaustedAt()) {
    clock.Advance(ms);
    return;
  }
  PassExhaustedTime(Now() + ms);
}

// Input that has arrived and that the program has not read yet: a key in
// the buffer, or a mouse that would answer otherwise than it last did. A
// loop polling one device while the other holds such input (reading the
// mouse with a key waiting) must not sleep until the next event: it would
// sleep with the answer already there.
bool Host::InputUnread() const {
  if (!keys.Empty() || closeRequested) return true;
  if (!mouse.Installed() || !mouseReadValid_) return false;
  Regs probe = lastMouseRead_;
  probe.ax = 3;
  mouse.Peek(probe);
  return probe.bx != lastMouseRead_.bx || probe.cx != lastMouseRead_.cx || probe.dx != lastMouseRead_.dx;
}

// A signal to end, noted since the last idle point, or the loss of the
// display ends the program here through its exit path. Every later idle
// point (an exit procedure's) ends again at once.
void Host::EndIfStopped() {
  const int signal = PendingTerminationSignal();
  const bool lost = backend_ && backend_->Lost();
  if (signal == 0 && !lost) return;
  if (!exit.StatusForced()) {
    if (signal != 0) *err << "ended by signal " << signal << "\n";
    else *err << "the connection to the display was lost\n";
    err->flush();
    exit.ForceStatus(signal != 0 ? SignalStatus(signal) : StatusCode(RunStatus::kFailure));
  }
  throw HaltSignal{0};
}

// A wake moment that has come lapses, and the polls after it start a new
// row of quick polls, so that the loop that asked for it sees its time
// limit before any poll sleeps again.
void Host::LapseWake() {
  if (!wakeBy_ || *wakeBy_ > Now()) return;
  wakeBy_.reset();
  emptyPolls_ = 0;
}

bool Host::Idle(IdleKind kind, std::uint64_t deadlineMs) {
  EndIfStopped();
  PresentIfChanged();
  if (script_) return IdleScripted(kind, deadlineMs);
  if (!backend_) {
    // Nothing can arrive; a timed wait lets its time pass.
    if (kind == IdleKind::Block) SleepMs(kQuietPollMs);
    if (kind == IdleKind::Timed && deadlineMs > Now()) SleepMs(std::min(deadlineMs - Now(), kQuietPollMs));
    return false;
  }
  std::optional<std::uint64_t> until;
  if (kind == IdleKind::Poll) {
    // The first empty polls of a row only take what has arrived; after
    // them a polling loop has nothing to do until input comes, or until the
    // moment it asked to be woken by. A key already waiting is input that
    // the loop has still to read (it may be polling the mouse meanwhile).
    LapseWake();
    ++emptyPolls_;
    if (emptyPolls_ <= (afterInput_ ? kQuickPollsAfterInput : kQuickPolls)) until = Now();
    else if (InputUnread()) until = Now() + 1;
    else until = wakeBy_;
  } else if (kind == IdleKind::Timed) {
    until = deadlineMs;
  }
  // A poll that sleeps until a moment ends its row of empty polls, as a
  // timed wait does: the polls after that moment are quick again, so that
  // the loop can ask for its next moment before any poll sleeps on.
  const bool sleepsUntilMoment = kind == IdleKind::Poll && until && *until > Now();
  bool delivered = backend_->Wait(*this, until);
  if (delivered || kind != IdleKind::Poll || sleepsUntilMoment) {
    emptyPolls_ = 0;
    afterInput_ = delivered;
  }
  EndIfStopped();
  return delivered;
}

// Whether input has arrived that the program has not taken: keys in the
// buffer, or a pointer or buttons that differ from what it last read.
bool Host::InputWaiting() const {
  if (!keys.Empty()) return true;
  if (!mouse.Installed() || !mouseReadValid_) return false;
  Regs now;
  now.ax = 3;
  mouse.Peek(now);
  return now.bx != lastMouseRead_.bx || now.cx != lastMouseRead_.cx || now.dx != lastMouseRead_.dx;
}

// How far an empty poll lets virtual time go towards `target`: a step for
// the first polls of a row and while input waits to be taken, then at once
// to the moment the polling loop asked to be woken by, or to `target`.
std::uint64_t Host::PollReach(std::uint64_t target) {
  const std::uint64_t now = Now();
  if (target <= now) return now;
  LapseWake();
  // Input not taken yet is something to act on at once.
  if (InputWaiting()) emptyPolls_ = 0;
  if (++emptyPolls_ <= kQuickPolls) return std::min(target, now + kPollStepMs);
  return wakeBy_ ? std::min(target, *wakeBy_) : target;
}

// The next commands of the script at one idle point: snapshots are taken
// on the way, a wait lets time pass, an input ends the idle point.
bool Host::IdleScripted(IdleKind kind, std::uint64_t deadlineMs) {
  while (!script_->empty()) {
    ScriptCommand& c = script_->front();
    if (c.kind == ScriptCommand::Kind::Snap) {
      std::string path = SnapshotPath(options.snapshotDir, c.name);
      if (!Snapshot(path)) {
        *err << "cannot write the snapshot " << path << "\n";
        snapshotFailed = true;
      }
      PopScriptCommand();
      continue;
    }
    if (c.kind == ScriptCommand::Kind::Text) {
      const Byte character = static_cast<Byte>(c.name[c.typed++]);
      if (c.typed >= c.name.size()) PopScriptCommand();
      emptyPolls_ = 0;
      keys.PushChar(character);
      return true;
    }
    if (c.kind != ScriptCommand::Kind::Wait) {
      ScriptCommand input = c;
      PopScriptCommand();
      Deliver(input);
      return true;
    }
    if (kind == IdleKind::Poll) {
      // A poll lets a part of the wait pass, so that the program goes on
      // polling for the whole wait, as it would while a person pauses,
      // before the next command arrives.
      const std::uint64_t now = Now();
      const std::uint64_t end = c.ms > kNoEnd - now ? kNoEnd : now + c.ms;
      const std::uint64_t step = c.ms == 0 ? 0 : PollReach(end) - now;
      clock.Advance(step);
      c.ms -= std::min(step, c.ms);
      if (c.ms == 0) PopScriptCommand();
      return false;
    }
    if (kind == IdleKind::Block) {
      clock.Advance(c.ms);
      PopScriptCommand();
      return false;
    }
    std::uint64_t now = Now();
    std::uint64_t needed = deadlineMs > now ? deadlineMs - now : 0;
    if (c.ms > needed) {
      clock.Advance(needed);
      c.ms -= needed;
      return false;
    }
    clock.Advance(c.ms);
    PopScriptCommand();
    if (Now() >= deadlineMs) return false;
  }
  // The minute of an exhausted script counts from when the program has
  // taken the last of its input: keys (or a click) it has not read yet keep
  // it going, a millisecond a poll.
  if (InputWaiting()) scriptEndedAt_ = Passed();
  std::uint64_t now = Now();
  const std::uint64_t limit = *ScriptExhaustedAt() + kExhaustedLimitMs;
  std::uint64_t target = limit;
  if (kind == IdleKind::Poll) target = std::max(PollReach(limit), now + 1);
  if (kind == IdleKind::Timed) target = std::max(now, deadlineMs);
  PassExhaustedTime(target);
  return false;
}

std::uint64_t Host::RoundBegins() {
  const bool waiting = ScriptActive() && script_->front().kind == ScriptCommand::Kind::Wait && keys.Empty() &&
                       !closeRequested && !InputWaiting();
  if (!waiting) {
    round_.reset();
    alikeRounds_ = 0;
    return 0;
  }
  ScriptCommand& wait = script_->front();
  // Mouse reads in a row past the fourth all count alike.
  RoundMark mark{Now(), wait.ms, script_->size(), emptyPolls_, afterInput_, std::nullopt,
                 lastMouseRead_, std::min(sameMouseReads_, kSameMouseReadsBeforeIdle), mouseReadValid_};
  if (wakeBy_) mark.wakeIn = static_cast<std::int64_t>(*wakeBy_ - mark.at);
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
  if (rounds >= 2 && clock.Later((rounds - 1) * roundMs_) == mark.at + (rounds - 1) * roundMs_) {
    passed = rounds - 1;
    const std::uint64_t skipped = passed * roundMs_;
    clock.Advance(skipped);
    wait.ms -= skipped;
    mark.at += skipped;
    mark.waitLeft -= skipped;
    if (wakeBy_) wakeBy_ = *wakeBy_ + skipped;
  }
  round_ = mark;
  return passed;
}

void Host::PopScriptCommand() {
  script_->pop_front();
  if (script_->empty()) scriptEndedAt_ = Passed();
}

std::optional<std::uint64_t> Host::ScriptExhaustedAt() const {
  if (!script_ || !script_->empty()) return std::nullopt;
  return scriptEndedAt_;
}

// Lets virtual time pass towards `target` after the script has ended; the
// run ends when the limit is reached. The limit is reported once: a later
// idle point (an exit procedure's) only ends again. Time that the stopped
// clock cannot take still counts towards the limit, so that a program
// polling at the clock's end comes to its own end first, as it would
// anywhere else, or is ended a minute later.
void Host::PassExhaustedTime(std::uint64_t target) {
  const std::uint64_t limit = *ScriptExhaustedAt() + kExhaustedLimitMs;
  const std::uint64_t passed = Passed();
  if (passed >= limit) throw HaltSignal{0};
  const std::uint64_t now = Now();
  const std::uint64_t step = std::min(target > now ? target - now : 0, limit - passed);
  clock.Advance(step);
  pastEndMs_ += step - (Now() - now);
  if (Passed() < limit) return;
  *err << "script exhausted\n";
  err->flush();
  exit.ForceStatus(RunStatus::kScriptExhausted);
  throw HaltSignal{0};
}

void Host::Deliver(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  emptyPolls_ = 0;
  switch (c.kind) {
    case Kind::Char: keys.PushChar(c.code); break;
    case Kind::Extended: keys.PushExtended(c.code); break;
    case Kind::Move: {
      int height = frameSource_ ? frameSource_->Frame().height : 0;
      if (height <= 0) height = kDefaultScreenHeight;
      // Any coordinates of a script: the driver keeps the pointer in its range.
      const std::int64_t y = std::int64_t{height} - 1 - c.y;
      mouse.MoveTo(c.x, static_cast<int>(std::clamp<std::int64_t>(y, INT_MIN, INT_MAX)));
      break;
    }
    case Kind::Press: mouse.SetButton(0, true); break;
    case Kind::Release: mouse.SetButton(0, false); break;
    case Kind::Close: RequestClose(); break;
    case Kind::Wait:
    case Kind::Snap:
    case Kind::Text: break;
  }
}

void Host::PresentIfChanged() {
  if (!backend_ || !frameSource_) return;
  std::uint64_t version = frameSource_->Version();
  bool pointer = mouse.PointerVisible();
  bool moved = pointer && (mouse.X() != presentedMouseX_ || mouse.Y() != presentedMouseY_);
  if (version == presentedVersion_ && pointer == presentedPointer_ && !moved) return;
  backend_->Present(frameSource_->Frame(), mouse);
  presentedVersion_ = version;
  presentedPointer_ = pointer;
  presentedMouseX_ = mouse.X();
  presentedMouseY_ = mouse.Y();
}

bool Host::Snapshot(const std::string& path) {
  if (!frameSource_) return false;
  FrameView frame = frameSource_->Frame();
  std::vector<std::uint32_t> pixels;
  ComposeFrame(frame, mouse, pixels);
  return WritePng(path, frame.width, frame.height, pixels);
}

void Host::RequestClose() {
  closeRequested = true;
  if (onCloseRequest) onCloseRequest();
}

Host& TheHost() {
  if (!theRegistry.current) {
    std::fputs("velta: the PC services were used outside a program run (no current host)\n", stderr);
    std::abort();
  }
  return *theRegistry.current;
}

bool HasHost() { return theRegistry.current != nullptr; }

void SetCurrentHost(Host* host) {
  theRegistry.current = host;
  SetCurrentExitChain(host ? &host->exit : nullptr);
}

void Halt(int code) {
  if (HasHost()) TheHost().exit.RecordHalt(code);
  throw HaltSignal{code};
}

void HaltFatal(int code) {
  if (HasHost()) {
    TheHost().exit.RecordHalt(code);
    TheHost().exit.MarkFatal();
  }
  throw HaltSignal{code};
}

}  // namespace velta::platform
