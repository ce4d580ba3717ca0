// The run-time library's end of a program: Halt from anywhere, the chain of
// exit procedures, ExitCode and ErrorAddr as the exit procedures see them,
// and the status the process finally ends with.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace velta::platform {

// Run-time errors: an allocation the heap cannot hold, and an exception
// that the program does not handle.
inline constexpr int kHeapOverflow = 203;
inline constexpr int kUnhandledException = 217;

// The statuses a process ends with besides the non-zero code of a halt or
// run-time error.
enum class RunStatus : int {
  kSuccess = 0,
  // A fatal end (MarkFatal), no backend for the run, or the display lost.
  kFailure = 1,
  // The command line, the script or the folders of the run were refused.
  kUsage = 2,
  // The script ended and the program did not end by itself within its time.
  kScriptExhausted = 3,
  // The trace or a snapshot could not be written wholly.
  kOutputLost = 4,
};
constexpr int StatusCode(RunStatus status) { return static_cast<int>(status); }
// The status of an end by signal `signal`.
constexpr int SignalStatus(int signal) { return 128 + signal; }

// Thrown by Halt and RunError; caught only by RunProgram and the test harness.
struct HaltSignal {
  int code;
};

struct ErrorAddress {
  Word segment = 0;
  Word offset = 0;
};

class ExitChain {
 public:
  // Installs `proc` in front of the previous exit procedures: it runs first.
  void Install(std::function<void()> proc);

  // Runs every installed procedure, latest first, each once. Procedures may
  // change exitCode and errorAddr. Returns nothing; see ProcessStatus.
  void Run();

  int exitCode = 0;
  std::optional<ErrorAddress> errorAddr;

  // The status the process ends with: the code given to Halt/RunError when
  // it is non-zero, else kFailure for a fatal end (MarkFatal), else
  // kSuccess. Later changes
  // of exitCode by exit procedures (which reset it to 0 after writing the
  // termination line) do not change it.
  int ProcessStatus() const;

  void MarkFatal() { fatal_ = true; }
  // Records the code of the end; called by Halt before unwinding.
  void RecordHalt(int code) { haltCode_ = code; exitCode = code; }
  // Records run-time error `code` (ExitCode and ErrorAddr) without unwinding.
  void RecordRunError(int code);
  // Forces the status (an exhausted script, a signal, a lost display).
  void ForceStatus(int status) { forced_ = status; }
  void ForceStatus(RunStatus status) { forced_ = StatusCode(status); }
  bool StatusForced() const { return forced_.has_value(); }

 private:
  std::vector<std::function<void()>> procs_;
  bool fatal_ = false;
  int haltCode_ = 0;
  std::optional<int> forced_;
};

// The exit chain of the running program, which RunError records in; set
// with the current host.
void SetCurrentExitChain(ExitChain* exit);
// A run-time error (kHeapOverflow, …): sets ExitCode and ErrorAddr of the
// running program and halts.
[[noreturn]] void RunError(int code);

}  // namespace velta::platform
