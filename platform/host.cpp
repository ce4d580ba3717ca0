#include "platform/host.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "platform/display.h"
#include "platform/plaintext.h"
#include "platform/signals.h"

namespace velta::platform {

namespace {

// Right after input the allowance is larger: the pass of a loop that takes
// a click may read the pointer once for every item of a list (each read
// after the fourth alike an empty poll), and none of those reads may sleep
// until the next input before the pass has acted on the click.
constexpr int kQuickPollsAfterInput = 256;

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

// The file `name` of `dir`, its name compared without regard to case as
// DOS names are; empty when there is none.
std::filesystem::path FileOfFolder(const std::string& dir, std::string_view name) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = AsciiUpper(entry[i]) == AsciiUpper(name[i]);
    if (same && it->is_regular_file(ec)) return it->path();
  }
  return {};
}

// A pronunciation table larger than this is not read.
constexpr std::size_t kLargestPronunciationTable = 1u << 20;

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
  if (!backend_) throw std::invalid_argument("a host needs a backend");
  CheckDriveFolder('C', options.dataDir);
  if (!options.userDataDir.empty()) dos.SetUserFolder('C', options.userDataDir);
  for (const auto& [letter, dir] : options.drives) {
    CheckDriveFolder(letter, dir);
    dos.MapDrive(letter, dir, letter == 'A' || letter == 'B' ? 0xF0 : 0xF8);
  }
  if (dos.SetCurrentDrive(options.currentDrive) != DosError::kNone) {
    throw std::runtime_error(std::string("drive ") + options.currentDrive + ": is not mapped");
  }
  // What a run writes never goes over its script or what it reads.
  std::vector<std::string> snapshotFiles;
  if (clock.IsVirtual()) {
    std::deque<ScriptCommand> commands = LoadScript(options, scriptText);
    for (const ScriptCommand& c : commands)
      if (c.kind == ScriptCommand::Kind::Snap) snapshotFiles.push_back(SnapshotPath(options.snapshotDir, c.name));
    ScriptPlayer::Hooks hooks{
        .snapshot = [this](const std::string& name) { TakeScriptSnapshot(name); },
        .close = [this] { RequestClose(); },
        .screenHeight = [this] { return frameSource_ ? frameSource_->Frame().height : 0; },
        .exhausted = [this] { EndExhaustedScript(); },
    };
    script_.emplace(std::move(commands), clock, keys, mouse, row_, std::move(hooks));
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
  const bool same = row_.mouseReadValid && probe.bx == row_.lastMouseRead.bx &&
                    probe.cx == row_.lastMouseRead.cx && probe.dx == row_.lastMouseRead.dx;
  row_.sameMouseReads = same ? row_.sameMouseReads + 1 : 0;
  if (row_.sameMouseReads >= kSameMouseReadsBeforeIdle) IdlePoll();
  mouse.Call(r);
  if (r.bx != probe.bx || r.cx != probe.cx || r.dx != probe.dx) row_.sameMouseReads = 0;
  row_.lastMouseRead = r;
  row_.mouseReadValid = true;
}

// A reset covers the screen of the video mode and centres the pointer; in a
// window the pointer then stands where the user's pointer is.
void Host::ResetMouse(Regs& r) {
  if (frameSource_) {
    const auto [width, height] = frameSource_->GraphicsScreenSize();
    mouse.SetScreen(width, height);
  }
  mouse.Call(r);
  if (!script_) backend_->PointerAfterReset(*this);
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
      backend_->Wait(*this, deadline);
      EndIfStopped();
    }
    return;
  }
  script_->Pause(ms);
}

// Input that has arrived and that the program has not read yet: a key in
// the buffer, or a mouse that would answer otherwise than it last did. A
// loop polling one device while the other holds such input (reading the
// mouse with a key waiting) must not sleep until the next event: it would
// sleep with the answer already there.
bool Host::InputUnread() const { return !keys.Empty() || closeRequested || row_.MouseChanged(mouse); }

// A signal to end, noted since the last idle point, or the loss of the
// display ends the program here through its exit path. Every later idle
// point (an exit procedure's) ends again at once.
void Host::EndIfStopped() {
  const int signal = PendingTerminationSignal();
  const bool lost = backend_->Lost();
  if (signal == 0 && !lost) return;
  if (!exit.StatusForced()) {
    if (signal != 0) *err << "ended by signal " << signal << "\n";
    else *err << backend_->LostMessage() << "\n";
    err->flush();
    exit.ForceStatus(signal != 0 ? SignalStatus(signal) : StatusCode(RunStatus::kFailure));
  }
  throw HaltSignal{0};
}

bool Host::Idle(IdleKind kind, std::uint64_t deadlineMs) {
  EndIfStopped();
  PresentIfChanged();
  if (script_) return script_->Idle(kind, deadlineMs);
  std::optional<std::uint64_t> until;
  if (kind == IdleKind::Poll) {
    // The first empty polls of a row only take what has arrived; after
    // them a polling loop has nothing to do until input comes, or until the
    // moment it asked to be woken by. A key already waiting is input that
    // the loop has still to read (it may be polling the mouse meanwhile).
    row_.LapseWake(Now());
    ++row_.emptyPolls;
    if (row_.emptyPolls <= (row_.afterInput ? kQuickPollsAfterInput : kQuickPolls)) until = Now();
    else if (InputUnread()) until = Now() + 1;
    else until = row_.wakeBy;
  } else if (kind == IdleKind::Timed) {
    until = deadlineMs;
  }
  // A poll that sleeps until a moment ends its row of empty polls, as a
  // timed wait does: the polls after that moment are quick again, so that
  // the loop can ask for its next moment before any poll sleeps on.
  const bool sleepsUntilMoment = kind == IdleKind::Poll && until && *until > Now();
  bool delivered = backend_->Wait(*this, until);
  if (delivered || kind != IdleKind::Poll || sleepsUntilMoment) {
    row_.emptyPolls = 0;
    row_.afterInput = delivered;
  }
  EndIfStopped();
  return delivered;
}

std::uint64_t Host::RoundBegins() { return script_ ? script_->RoundBegins(closeRequested) : 0; }

void Host::TakeScriptSnapshot(const std::string& name) {
  const std::string path = SnapshotPath(options.snapshotDir, name);
  if (Snapshot(path)) return;
  *err << "cannot write the snapshot " << path << "\n";
  snapshotFailed = true;
}

void Host::EndExhaustedScript() {
  *err << "script exhausted\n";
  err->flush();
  exit.ForceStatus(RunStatus::kScriptExhausted);
}

void Host::PresentIfChanged() {
  if (!frameSource_) return;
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

void Host::StartSpeech() {
  if (!options.speak) return;
  // The user's table hides the shipped one, as every file of drive C: does.
  for (const std::string* dir : {&options.userDataDir, &options.dataDir}) {
    if (dir->empty() && dir == &options.userDataDir) continue;
    const std::filesystem::path file = FileOfFolder(*dir, kPronunciationFile);
    if (file.empty()) continue;
    int error = 0;
    auto bytes = ReadRegularFile(file.string(), kLargestPronunciationTable, error);
    if (!bytes) {
      *err << "VELTA: cannot read the pronunciation table " << file.string() << "; names are said as shown\n";
      break;
    }
    pronunciation_ = ParsePronunciationTable(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file.string(), *err);
    break;
  }
  speech_ = options.speechWavDir.empty() ? backend_->OpenSpeech(*err)
                                          : backend_->OpenWavSpeech(options.speechWavDir, *err);
}

void Host::Speak(std::string_view shown) {
  if (!options.speak) return;
  while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
  while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
  if (shown.empty()) return;
  const std::string utf8 = ToUtf8(shown);
  const std::string said = ToUtf8(pronunciation_.For(shown));
  trace.Speak(Now(), utf8, said);
  if (speech_) speech_->Say(said, PronunciationTable::HoldsPhonemes(said) ? utf8 : said);
}

void Host::StopSpeech() {
  if (speech_) speech_->Stop();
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
