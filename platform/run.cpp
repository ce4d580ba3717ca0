#include "platform/run.h"

#include <cstdlib>
#include <iostream>
#include <new>
#include <stdexcept>

#include "platform/dos_internal.h"
#include "platform/host.h"
#include "platform/run_internal.h"
#include "platform/signals.h"

namespace velta::platform {

namespace detail {

namespace {

// Runs the program up to its end; what escapes it other than a halt
// becomes a run-time error. A normal return ends it as Halt(0) would.
void RunMain(Host& host, const ProgramSpec& program) {
  try {
    if (program.installResident) program.installResident(host);
    if (program.main) program.main();
    host.exit.RecordHalt(0);
  } catch (const HaltSignal&) {
  } catch (const std::bad_alloc&) {
    host.exit.RecordRunError(kHeapOverflow);
  } catch (const std::exception& e) {
    *host.err << "unhandled exception: " << e.what() << "\n";
    host.exit.RecordRunError(kUnhandledException);
  } catch (...) {
    host.exit.RecordRunError(kUnhandledException);
  }
}

int RunWithHost(Host& host, const ProgramSpec& program) {
  SetCurrentHost(&host);
  RunMain(host, program);
  host.exit.Run();
  // Nothing is left to wait for: what is being said ends with the program.
  host.StopSpeech();
  // However the program ended, its temporary files go with it.
  host.dos.EraseTemporaryFiles();
  int status = host.exit.ProcessStatus();
  if (host.snapshotFailed && status == StatusCode(RunStatus::kSuccess)) status = StatusCode(RunStatus::kOutputLost);
  host.trace.Exit(host.Now(), status);
  if (!host.trace.FileError().empty()) {
    *host.err << "cannot write the trace " << host.options.traceFile << " (" << host.trace.FileError() << ")\n";
    if (status == StatusCode(RunStatus::kSuccess)) status = StatusCode(RunStatus::kOutputLost);
  }
  host.out->flush();
  host.err->flush();
  return status;
}

}  // namespace

int Run(const std::vector<std::string>& argv, const ProgramSpec& program, const BackendFactory& makeBackend,
        const RunSetup& setup) {
  std::ostream& out = *setup.out;
  std::ostream& err = *setup.err;
  std::string name = !program.name.empty() ? program.name : !argv.empty() ? argv[0] : "velta";

  std::string error;
  auto options = ParseOptions(argv, error);
  if (!options) {
    err << name << ": " << error << "\nTry '" << name << " --help' for more information.\n";
    return StatusCode(RunStatus::kUsage);
  }
  if (setup.forceHeadless) options->headless = true;
  if (options->help) {
    ProgramHelp help = HelpOf(program);
    help.name = name;
    out << (options->helpAsManPage ? ManPage(help, VELTA_VERSION, VELTA_RELEASE_DATE) : UsageText(help));
    return StatusCode(RunStatus::kSuccess);
  }
  if (options->version) {
    out << name << " " << VELTA_VERSION << "\n";
    return StatusCode(RunStatus::kSuccess);
  }

  if (!program.windowTitle.empty()) options->windowTitle = program.windowTitle;
  std::unique_ptr<Backend> backend = makeBackend(*options);
  if (!backend) return StatusCode(RunStatus::kFailure);
  std::unique_ptr<Host> host;
  try {
    host = std::make_unique<Host>(*options, std::move(backend), setup.scriptText);
  } catch (const std::exception& e) {
    err << name << ": " << e.what() << "\n";
    return StatusCode(RunStatus::kUsage);
  }
  host->out = &out;
  host->err = &err;
  // The program would only say that its files are missing.
  const auto data = detail::ListFolder(options->dataDir.empty() ? "." : options->dataDir);
  if (data->whole && data->entries.empty()) err << name << ": the data folder " << options->dataDir << " is empty\n";
  if (setup.traceInMemory) host->trace.KeepInMemory();
  host->StartSpeech();

  Host* previous = HasHost() ? &TheHost() : nullptr;
  int status = RunWithHost(*host, program);
  if (setup.collect) setup.collect(*host);
  host.reset();
  SetCurrentHost(previous);
  return status;
}

}  // namespace detail

ProgramHelp HelpOf(const ProgramSpec& program) {
  return program.help ? program.help() : CommonHelp(program.name);
}

int RunProgram(const std::vector<std::string>& argv, const ProgramSpec& program, const BackendFactory& makeBackend) {
  detail::RunSetup setup;
  setup.out = &std::cout;
  setup.err = &std::cerr;
  CatchTerminationSignals();
  const int status = detail::Run(argv, program, makeBackend, setup);
  ReleaseTerminationSignals();
#ifdef __EMSCRIPTEN__
  // In the browser the program's waits have unwound main() (ASYNCIFY), so
  // the value it returns reaches nobody: the process ends here instead.
  std::exit(status);
#endif
  return status;
}

}  // namespace velta::platform
