// Running a program: from main() with a real backend, or in process for the
// project's own scenario tests.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/help.h"
#include "platform/options.h"

namespace velta::platform {

class Host;

struct ProgramSpec {
  std::string name;                            // "velta", "veltaed"
  std::function<void(Host&)> installResident;  // puts the graphics driver in memory; may be empty
  std::function<void()> main;                  // module start-ups and main procedure
  // What --help and the manual page tell, made only when asked for (it
  // takes a while to build); without it, CommonHelp(name).
  std::function<ProgramHelp()> help;
  // The title of its window (UTF-8); empty: "VELTA".
  std::string windowTitle;
};

// The program's description for --help and its manual page.
ProgramHelp HelpOf(const ProgramSpec& program);

using BackendFactory = std::function<std::unique_ptr<Backend>(const Options&)>;

// Parses the options of argv (argv[0] is the program name), handles --help
// and --version, makes the host and the backend, runs the program, runs the
// exit procedures, writes the exit event, and returns the process status.
int RunProgram(const std::vector<std::string>& argv, const ProgramSpec& program,
               const BackendFactory& makeBackend);

struct RunResult {
  int status = 0;
  std::string trace;   // JSON Lines
  std::string out;     // what went to standard output (UTF-8)
  std::string err;     // standard error
};

// Runs the program headless in this process with `script` as its input
// (implemented by the headless backend library).
// `args` are the command-line arguments after the program name (options
// included); the data directory defaults as for a real run.
RunResult RunInProcess(const ProgramSpec& program, const std::vector<std::string>& args,
                       const std::string& script);

}  // namespace velta::platform
