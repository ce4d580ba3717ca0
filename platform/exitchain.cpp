#include "platform/exitchain.h"

#include <new>
#include <utility>

namespace velta::platform {

namespace {

ExitChain* theExitChain = nullptr;

}  // namespace

void ExitChain::Install(std::function<void()> proc) {
  procs_.push_back(std::move(proc));
}

// Each procedure is taken off the chain before it runs, so that it runs
// once even when it halts. A halt or run-time error inside a procedure sets
// ExitCode (and ErrorAddr) for the ones after it; the status keeps the
// first non-zero code of the run.
void ExitChain::Run() {
  while (!procs_.empty()) {
    std::function<void()> proc = std::move(procs_.back());
    procs_.pop_back();
    int firstCode = haltCode_;
    try {
      proc();
    } catch (const HaltSignal& h) {
      exitCode = h.code;
    } catch (const std::bad_alloc&) {
      RecordRunError(kHeapOverflow);
    } catch (...) {
      RecordRunError(kUnhandledException);
    }
    if (firstCode != 0) haltCode_ = firstCode;
  }
}

int ExitChain::ProcessStatus() const {
  if (forced_) return *forced_;
  if (haltCode_ != 0) return haltCode_;
  return StatusCode(fatal_ ? RunStatus::kFailure : RunStatus::kSuccess);
}

void ExitChain::RecordRunError(int code) {
  RecordHalt(code);
  errorAddr = ErrorAddress{0, 0};
}

void SetCurrentExitChain(ExitChain* exit) { theExitChain = exit; }

void RunError(int code) {
  if (theExitChain) theExitChain->RecordRunError(code);
  throw HaltSignal{code};
}

}  // namespace velta::platform
