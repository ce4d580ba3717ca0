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
  // Speaking the names the games reveal (--speak); with speechWavDir
  // (--speak-wav=DIR) what would be heard goes to WAV files there instead
  // of the sound card.
  bool speak = false;
  std::string speechWavDir;             // empty: none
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

// Why what a run writes cannot go where the options put it, or empty when
// it can. The trace file and `snapshotFiles` (the files of the script's
// snapshots, none when it takes none) must not be the script or a file of
// a folder the program reads (the data folder, the user's folder, a
// drive's folder: the file itself through any of its names, or a new file
// in one of them or their subfolders), and the snapshot folder must not be
// one of those folders or lie inside one. Files and folders are compared
// by what they are (device and inode), after every symbolic link on the
// way is followed as writing them would follow it. The folder of the
// speech's WAV files is refused as the snapshot folder is.
std::string OutputPlaceError(const Options& o, const std::vector<std::string>& snapshotFiles);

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
