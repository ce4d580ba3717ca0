/*
 * Runs a program headless inside the calling process, driven by a script held in memory, and
 * returns its status, output, errors and trace.
 */
#include <sstream>

#include "platform/backends/headless/headless_backend.h"
#include "platform/host.h"
#include "platform/run.h"
#include "platform/run_internal.h"

namespace velta::platform {

RunResult RunInProcess(const ProgramSpec& program, const std::vector<std::string>& args,
                       const std::string& script) {
  std::vector<std::string> argv{program.name};
  argv.insert(argv.end(), args.begin(), args.end());
  std::ostringstream out, err;
  RunResult result;

  // The setup points at the local streams and result, so these must outlive the Run call.
  detail::RunSetup setup;
  setup.out = &out;
  setup.err = &err;
  setup.scriptText = script;
  setup.forceHeadless = true;
  setup.traceInMemory = true;
  // Run hands over the host only in this callback, so the trace is taken here.
  setup.collect = [&result](const Host& host) { result.trace = host.trace.Lines(); };
  result.status = detail::Run(argv, program, [](const Options&) { return MakeHeadlessBackend(); }, setup);
  result.out = out.str();
  result.err = err.str();
  return result;
}

}  // namespace velta::platform
