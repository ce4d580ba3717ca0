// The run-time library's end of a program: Halt from anywhere, the chain of
// exit procedures, ExitCode and ErrorAddr as the exit procedures see them,
// and the status the process finally ends with.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace velta::platform {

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
  // it is non-zero, else 1 for a fatal end (MarkFatal), else 0. Later changes
  // of exitCode by exit procedures (which reset it to 0 after writing the
  // termination line) do not change it.
  int ProcessStatus() const;

  void MarkFatal() { fatal_ = true; }
  // Records the code of the end; called by Halt before unwinding.
  void RecordHalt(int code) { haltCode_ = code; exitCode = code; }
  // Forces the status (the end of an exhausted script: 3).
  void ForceStatus(int status) { forced_ = status; }
  bool StatusForced() const { return forced_.has_value(); }

 private:
  std::vector<std::function<void()>> procs_;
  bool fatal_ = false;
  int haltCode_ = 0;
  std::optional<int> forced_;
};

}  // namespace velta::platform
