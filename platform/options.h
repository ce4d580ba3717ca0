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
  // The user's folder over drive C: (an installed program's own data
  // folder); empty: none, everything is read and written in dataDir.
  std::string userDataDir;
  std::map<char, std::string> drives;   // extra drives, letter (upper case) → host dir
  char currentDrive = 'C';
  Adapter adapter = Adapter::Vga;
  bool mouse = true;
  unsigned heapKB = 16 * 1024;
  int scale = 2;
  std::string windowTitle = "VELTA";    // UTF-8; the program's own, set by the runner
  bool fullscreen = false;
  bool headless = false;
  std::string scriptFile;               // empty: no script
  std::string traceFile;                // empty: no trace file
  std::string snapshotDir = ".";
  bool help = false;
  bool helpAsManPage = false;           // --help=man
  bool version = false;
  std::vector<std::string> args;        // what is left for the program itself
};

// Parses argv[1..]. On an unknown or malformed option of ours (an argument
// starting with "--"), returns nullopt and sets `error`.
// Without --data-dir the data folders are DefaultDataFolders(); with it,
// that folder alone.
std::optional<Options> ParseOptions(const std::vector<std::string>& argv, std::string& error);

struct DataFolders {
  std::string data;  // drive C:
  std::string user;  // laid over it; empty: none
};

// The default data folders: the current directory when it holds the data
// files (KvEga.Com) and is not the installed data folder; else, for an
// installed program (its share/velta beside its bin/), that folder with the
// user's folder over it; else the source tree's data/ for a program in the
// build tree; else the configured share/velta with the user's folder.
DataFolders DefaultDataFolders();
std::string DefaultDataDir();  // DefaultDataFolders().data

// The user's data folder: $XDG_DATA_HOME/velta when that is an absolute
// path, else ~/.local/share/velta. Empty when no home folder is known.
std::string UserDataFolder();

}  // namespace velta::platform
