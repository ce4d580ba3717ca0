// The PC the programs run on: one Host, set up once at start from the
// command line (or by a test from a fixture), holding the DOS services, the
// heap, the clock, the console and standard output, the exit chain, the
// keyboard and mouse devices, the video BIOS, the trace and the script.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/exitchain.h"
#include "platform/heap.h"
#include "platform/options.h"
#include "platform/pollrow.h"
#include "platform/random.h"
#include "platform/scriptplayer.h"
#include "platform/speech.h"
#include "platform/trace.h"

namespace velta::platform {

// The standard text output file: what the programs Write goes through its
// output routine, which the graphics layer replaces in graphics mode.
struct OutputRoutine {
  std::function<void(std::string_view bytes, CodePage page)> write;
};

class Host {
 public:
  // A host for `options` on `backend`, which its caller makes (the headless
  // one in tests); a script is read from options.scriptFile, or
  // `scriptText` when given (the in-process harness). `--headless` without a
  // script runs as an empty script. Throws std::runtime_error for an
  // unreadable or malformed script, std::invalid_argument without a backend.
  Host(Options options, std::unique_ptr<Backend> backend,
       std::optional<std::string> scriptText = std::nullopt);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Options options;
  Dos dos;
  Heap heap;
  Clock clock;
  Random random;  // the run-time library's generator
  KeyBuffer keys;
  MouseDevice mouse;
  VideoBios video;
  ExitChain exit;
  Trace trace;

  // Where console output and messages of the host go (stdout/stderr, or
  // strings in the harness).
  std::ostream* out;
  std::ostream* err;

  // The run-time library's keyboard (each empty poll is an idle point)
  bool KeyPressed();
  Byte ReadKey();  // blocks

  // INT 33h, with empty polls of function 3 as idle points
  void MouseCall(Regs& r);

  // The console (text screen and standard output): bytes in `page`,
  // converted to UTF-8 for stdout and the trace; the text screen receives
  // the bytes through the screen sink the driver installs.
  void ConsoleWrite(std::string_view bytes, CodePage page = CodePage::Cp866);
  // Reads one line, echoing it, until Enter (the script's or the window's).
  std::string ConsoleReadLine();
  void SetConsoleScreen(std::function<void(std::string_view bytes)> sink) { screenSink_ = std::move(sink); }

  // Standard text output
  // Writes through the current output routine (Write / WriteLn of Output).
  void StdWrite(std::string_view bytes, CodePage page = CodePage::Cp866);
  void StdWriteLine(std::string_view bytes = {}, CodePage page = CodePage::Cp866);
  OutputRoutine outputRoutine;   // the routine in force
  OutputRoutine ConsoleRoutine();  // the routine that writes to the console

  // Idle points: present the screen if it changed, then wait.
  void IdlePoll();                       // a poll found nothing
  void IdleBlock();                      // a blocking read waits for input
  // A timed wait: returns when input arrived or the clock reached
  // `deadlineMs`. True when input arrived.
  bool IdleUntil(std::uint64_t deadlineMs);
  // Delay(ms): time passes, input is kept for later.
  void Pause(std::uint64_t ms);
  // A polling loop with a time limit of its own asks to be woken by that
  // moment: empty polls sleep until input or then (otherwise until input).
  // The request lapses when the moment has passed.
  void WakeBy(std::uint64_t deadlineMs) { row_.wakeBy = deadlineMs; }
  std::uint64_t Now() const { return clock.NowMs(); }
  // The moment `ms` from now, for a time limit: never past the end of the
  // virtual clock, where every time limit has come.
  std::uint64_t Deadline(std::uint64_t ms) const { return clock.Later(ms); }

  // The screen
  void SetFrameSource(const FrameSource* source) { frameSource_ = source; }
  const FrameSource* frameSource() const { return frameSource_; }
  // Shows the frame if it or the pointer changed since the last time.
  void PresentIfChanged();
  // Writes the screen as shown (pointer included) to `path` as PNG.
  bool Snapshot(const std::string& path);
  // A script's snapshot could not be written: the run ends with status 4.
  bool snapshotFailed = false;

  // Speech (--speak). StartSpeech reads the pronunciation table and opens
  // the voice: the WAV writer with --speak-wav, else the backend's; it does
  // nothing without --speak. Speak says a name the program reveals (code
  // page 866, as shown; blanks around it do not count), cutting off the one
  // before, and writes its trace event; it never waits and never moves the
  // clock. StopSpeech cuts off what is being said.
  void StartSpeech();
  void Speak(std::string_view shown);
  void StopSpeech();

  // The window's close button
  // The program says whether it holds unsaved changes (the editor's
  // changed file): where closing cannot reach the program (a browser tab),
  // the user is asked before closing while it does.
  void SetUnsavedChanges(bool changed) { backend_->UnsavedChanges(changed); }
  bool closeRequested = false;
  std::function<void()> onCloseRequest;  // called at the idle point that delivers it
  void RequestClose();

  // Interrupt table: the first bytes of the INT 16h handler, which the
  // resident graphics driver replaces with its own entry code.
  std::array<Byte, 16> int16Handler{};

  // Resident components (the graphics driver): owned by the host so
  // that they outlive the program's exit procedures.
  void AdoptResident(std::shared_ptr<void> component) { residents_.push_back(std::move(component)); }

  // A loop that repeats one round while no input comes (the blinking: a
  // mark off, a pause, the mark on, a pause) calls this at the start of
  // every round. A round must leave the program as it found it (its screen
  // and its state), write nothing to the trace, and read the clock only to
  // time its pauses. In a scripted run, once two rounds in a row have taken
  // the same time from the script's current wait and left the host alike
  // (no command taken, the same polls and mouse reads), every round after
  // them would repeat them exactly until that wait nears its end: those
  // rounds but the last pass at once, the clock and the wait moving on by
  // their time, so that a long wait costs no more than a short one. Returns
  // how many rounds passed so.
  std::uint64_t RoundBegins();

  // True while a script still has commands.
  bool ScriptActive() const { return script_.has_value() && script_->Active(); }
  bool Scripted() const { return script_.has_value(); }

 private:
  void ResetMouse(Regs& r);
  // One idle point. Returns true when input was delivered.
  bool Idle(IdleKind kind, std::uint64_t deadlineMs);
  bool InputUnread() const;
  void EndIfStopped();
  // The script player's requests.
  void TakeScriptSnapshot(const std::string& name);
  void EndExhaustedScript();

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Speech> speech_;  // after the backend: it goes first
  PronunciationTable pronunciation_;
  PollRow row_;
  std::optional<ScriptPlayer> script_;
  const FrameSource* frameSource_ = nullptr;
  std::uint64_t presentedVersion_ = ~0ull;
  int presentedMouseX_ = -1, presentedMouseY_ = -1;
  bool presentedPointer_ = false;
  std::function<void(std::string_view)> screenSink_;
  std::string consoleLine_;  // console output since the last line end, for the trace
  std::vector<std::shared_ptr<void>> residents_;
};

// The host of the running program (set by RunProgram / the harness).
Host& TheHost();
bool HasHost();
void SetCurrentHost(Host* host);

// Ends the program from anywhere with this exit code: unwinds to RunProgram,
// which runs the exit procedures.
[[noreturn]] void Halt(int code);
// The same for an end after a fatal message: the process status is non-zero
// even when the documented exit code is 0.
[[noreturn]] void HaltFatal(int code);

}  // namespace velta::platform
