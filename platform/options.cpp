/*
 * Turns a command line into an Options value and picks the folders the program reads its data
 * from. ParseOptions walks the arguments once, hands those starting with "--" to ApplyOption and
 * keeps the others in order for the program. Checks that depend on several options wait until that
 * walk is over, so options may come in any order. Only when no data folder was named does it look
 * for one, by testing candidate folders in a fixed order of preference. Folder probes use the
 * error_code forms, so an unreadable or absent folder counts as unsuitable and does not throw.
 */
#include "platform/options.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace velta::platform {

namespace {

namespace fs = std::filesystem;

// The whole text must be a number: "16k" stops before the k and is refused, as are an empty text,
// a leading "+" or blank, and a value that overflows long. Both bounds are inclusive.
std::optional<long> ParseNumber(std::string_view text, long min, long max) {
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

// Takes "d" or "d:" and gives 'D'. The upper case matters, since the drives map is keyed by these
// letters and later searched with them.
std::optional<char> ParseDriveLetter(std::string_view text) {
  if (text.size() == 2 && text[1] == ':') text.remove_suffix(1);
  if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

std::optional<Adapter> ParseAdapter(std::string_view name) {
  if (name == "vga") return Adapter::Vga;
  if (name == "ega") return Adapter::Ega;
  if (name == "mcga") return Adapter::Mcga;
  if (name == "cga") return Adapter::Cga;
  if (name == "hercules") return Adapter::Hercules;
  return std::nullopt;
}

// Looks for one marker file by name, whatever its case, because the host's file system may tell
// cases apart. A folder that cannot be opened sets ec and gives false.
bool HoldsDataFiles(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // The marker name has nine characters, so other lengths are passed over before the case
    // conversion.
    if (name.size() != 9) continue;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "kvega.com") return true;
  }
  return false;
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Applies one "--name" or "--name=value" argument; false with `error` set
// when it is not one of ours or its value is malformed.
bool ApplyOption(std::string_view arg, Options& o, bool& dataDirGiven, std::string& error) {
  std::string_view name = arg;
  std::string_view value;
  bool hasValue = false;
  if (auto eq = arg.find('='); eq != std::string_view::npos) {
    name = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    hasValue = true;
  }
  // Returns false so that a caller can set the error and leave in one statement. The message
  // quotes the whole argument, value included.
  auto bad = [&](std::string_view why) {
    error = std::string(arg) + ": " + std::string(why);
    return false;
  };
  // For options that are switched on by being present; even an empty value, as in "--headless=",
  // is refused.
  auto flag = [&](bool& target) {
    if (hasValue) return bad("takes no value");
    target = true;
    return true;
  };
  // Refuses both "--trace" and "--trace=", so an empty string in these fields can go on meaning
  // that the option was not given.
  auto text = [&](std::string& target) {
    if (!hasValue || value.empty()) return bad("needs a value");
    target = std::string(value);
    return true;
  };

  if (name == "--help") {
    if (hasValue && value != "man") return bad("expected --help or --help=man");
    o.help = true;
    // Past the check above, a value can only be "man". A later plain --help turns the manual page
    // off again.
    o.helpAsManPage = hasValue;
    return true;
  }
  if (name == "--version") return flag(o.version);
  if (name == "--fullscreen") return flag(o.fullscreen);
  if (name == "--headless") return flag(o.headless);
  if (name == "--no-mouse") {
    // The option switches a field off, while flag can only switch one on, so a local takes the
    // result.
    bool noMouse = false;
    if (!flag(noMouse)) return false;
    o.mouse = false;
    return true;
  }
  if (name == "--data-dir") {
    dataDirGiven = true;
    return text(o.dataDir);
  }
  if (name == "--script") return text(o.scriptFile);
  if (name == "--trace") return text(o.traceFile);
  if (name == "--snapshots") return text(o.snapshotDir);
  if (name == "--drive") {
    // The argument was split at its first "=", so "--drive=d=/tmp/x" arrives here as "d=/tmp/x"
    // and splits once more into 'D' and "/tmp/x". Further "=" signs belong to the folder.
    auto eq = value.find('=');
    auto letter = eq == std::string_view::npos ? std::nullopt : ParseDriveLetter(value.substr(0, eq));
    // The letter is tested before eq is used: without a second "=" eq is npos, and letter is then
    // empty. The last test refuses an empty folder.
    if (!hasValue || !letter || eq + 1 >= value.size()) return bad("expected --drive=L=DIR");
    // A letter given twice keeps the last folder.
    o.drives[*letter] = std::string(value.substr(eq + 1));
    return true;
  }
  if (name == "--current-drive") {
    auto letter = hasValue ? ParseDriveLetter(value) : std::nullopt;
    if (!letter) return bad("expected a drive letter");
    o.currentDrive = *letter;
    return true;
  }
  if (name == "--adapter") {
    auto adapter = hasValue ? ParseAdapter(value) : std::nullopt;
    if (!adapter) return bad("expected vga, ega, mcga, cga or hercules");
    o.adapter = *adapter;
    return true;
  }
  if (name == "--heap") {
    // The upper limit is 4194304 KB, that is 4 GB, which still fits the unsigned field.
    auto kb = hasValue ? ParseNumber(value, 1, 4 * 1024 * 1024) : std::nullopt;
    if (!kb) return bad("expected a size in KB");
    o.heapKB = static_cast<unsigned>(*kb);
    return true;
  }
  if (name == "--scale") {
    auto n = hasValue ? ParseNumber(value, 1, 16) : std::nullopt;
    if (!n) return bad("expected a scale from 1 to 16");
    o.scale = static_cast<int>(*n);
    return true;
  }
  return bad("unknown option");
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& argv, std::string& error) {
  Options o;
  bool dataDirGiven = false;
  // Starts at 1 because argv[0] is the program's name.
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // With position 0, rfind tests only the start of the argument. "-x" is thus left to the
    // program, while a lone "--" goes to ApplyOption and fails as unknown.
    if (arg.rfind("--", 0) != 0) {
      o.args.push_back(arg);
      continue;
    }
    if (!ApplyOption(arg, o, dataDirGiven, error)) return std::nullopt;
  }
  // Checked after the loop, so --current-drive may stand before the --drive that maps it. C needs
  // no mapping, being the data folder itself.
  if (o.currentDrive != 'C' && o.drives.count(o.currentDrive) == 0) {
    error = std::string("--current-drive=") + o.currentDrive + ": drive " + o.currentDrive +
            " is not mapped (use --drive=" + o.currentDrive + "=DIR)";
    return std::nullopt;
  }
  // With --data-dir, userDataDir stays empty and no default folder is searched for.
  if (!dataDirGiven) {
    DataFolders folders = DefaultDataFolders();
    o.dataDir = std::move(folders.data);
    o.userDataDir = std::move(folders.user);
  }
  return o;
}

namespace {

// The installed data folder of this executable: share/velta reached from
// its bin/ folder, when it holds the data files.
std::optional<fs::path> InstalledDataBesideProgram() {
  std::error_code ec;
  // The link names the running executable however it was started. Where it cannot be read, the
  // program counts as not installed.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  fs::path dir = (exe.parent_path() / VELTA_INSTALL_DATA_RELATIVE).lexically_normal();
  if (!HoldsDataFiles(dir)) return std::nullopt;
  return dir;
}

// Compares what the paths lead to, not their spelling, so a symbolic link to the folder matches. A
// failed comparison counts as different.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

DataFolders DefaultDataFolders() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  std::optional<fs::path> installed = InstalledDataBesideProgram();
  // Started from inside the installed folder, the program must still get the user's folder over
  // it, so that case falls through to the next line.
  if (!ec && HoldsDataFiles(cwd) && !(installed && SameFolder(cwd, *installed))) return {cwd.string(), ""};
  if (installed) return {installed->string(), UserDataFolder()};
  if (IsDirectory(VELTA_SOURCE_DATA_DIR)) return {VELTA_SOURCE_DATA_DIR, ""};
  return {VELTA_INSTALL_DATA_DIR, UserDataFolder()};
}

std::string DefaultDataDir() { return DefaultDataFolders().data; }

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative path is ignored, as if the variable were unset.
  if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / "velta").string();
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    home = pw->pw_dir;
  }
  if (home.empty()) return "";
  return (fs::path(home) / ".local/share/velta").string();
}

}  // namespace velta::platform
