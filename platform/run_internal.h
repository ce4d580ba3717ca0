// What RunProgram and the in-process harness share: one run of a program
// from its command line to its status, with the streams and script the
// caller chooses.
#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/run.h"

namespace velta::platform::detail {

struct RunSetup {
  std::ostream* out = nullptr;            // standard output of the run
  std::ostream* err = nullptr;            // standard error of the run
  std::optional<std::string> scriptText;  // the script, instead of --script
  bool forceHeadless = false;
  bool traceInMemory = false;
  // Sees the host after the exit chain, before it is destroyed.
  std::function<void(const Host&)> collect;
};

int Run(const std::vector<std::string>& argv, const ProgramSpec& program, const BackendFactory& makeBackend,
        const RunSetup& setup);

}  // namespace velta::platform::detail
