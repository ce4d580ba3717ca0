// The options that both programs take anywhere on their command line; they
// are removed before the programs' own argument rules see what is left.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velta::platform {

enum class Adapter { Vga, Ega, Mcga, Cga, Hercules };

struct Options {
  std::string dataDir;                  // drive C:; resolved by ParseOptions
  std::map<char, std::string> drives;   // extra drives, letter (upper case) → host dir
  char currentDrive = 'C';
  Adapter adapter = Adapter::Vga;
  bool mouse = true;
  unsigned heapKB = 16 * 1024;
  int scale = 2;
  bool fullscreen = false;
  bool headless = false;
  std::string scriptFile;               // empty: no script
  std::string traceFile;                // empty: no trace file
  std::string snapshotDir = ".";
  bool help = false;
  bool version = false;
  std::vector<std::string> args;        // what is left for the program itself
};

// Parses argv[1..]. On an unknown or malformed option of ours (an argument
// starting with "--"), returns nullopt and sets `error`.
// `defaultDataDir` is used when --data-dir is absent and the current
// directory does not hold the data files (see ResolveDataDir).
std::optional<Options> ParseOptions(const std::vector<std::string>& argv, std::string& error);

// The default data directory: the current directory when it holds the data
// files (KvEga.Com), else the source tree's data/ for a program in the build
// tree, else the installed share/velta.
std::string DefaultDataDir();

std::string UsageText(const std::string& program);

}  // namespace velta::platform
