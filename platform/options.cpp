#include "platform/options.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/dos_internal.h"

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

// Whether `dir` holds the data files: an entry kvega.com in any case.
bool HoldsDataFiles(const fs::path& dir) { return detail::FindEntry(dir.string(), "KVEGA.COM").has_value(); }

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
  auto bad = [&](std::string_view why) {
    error = std::string(arg) + ": " + std::string(why);
    return false;
  };
  auto flag = [&](bool& target) {
    if (hasValue) return bad("takes no value");
    target = true;
    return true;
  };
  auto text = [&](std::string& target) {
    if (!hasValue || value.empty()) return bad("needs a value");
    target = std::string(value);
    return true;
  };

  if (name == "--help") {
    if (hasValue && value != "man") return bad("expected --help or --help=man");
    o.help = true;
    o.helpAsManPage = hasValue;
    return true;
  }
  if (name == "--version") return flag(o.version);
  if (name == "--fullscreen") return flag(o.fullscreen);
  if (name == "--headless") return flag(o.headless);
  if (name == "--no-mouse") {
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
  if (name == "--speak") return flag(o.speak);
  if (name == "--speak-wav") {
    o.speak = true;
    return text(o.speechWavDir);
  }
  if (name == "--drive") {
    auto eq = value.find('=');
    auto letter = eq == std::string_view::npos ? std::nullopt : ParseDriveLetter(value.substr(0, eq));
    if (!hasValue || !letter || eq + 1 >= value.size()) return bad("expected --drive=L=DIR");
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

namespace {

// What a file or folder is, whatever names it has.
using Identity = std::pair<dev_t, ino_t>;

std::optional<Identity> IdentityOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return Identity{st.st_dev, st.st_ino};
}

// `path` with the symbolic links at its end followed as opening it for
// writing follows them, a dangling one too (the file is made where it
// points); the links on the way to it are followed by the system itself.
fs::path FollowLinks(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// The folder that holds the entry `path` names.
fs::path FolderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// The identities of `folder` and of every folder above it.
std::vector<Identity> FolderAndAbove(const fs::path& folder) {
  std::vector<Identity> chain;
  std::error_code ec;
  fs::path p = fs::canonical(folder, ec);
  while (!ec) {
    if (auto id = IdentityOf(p)) chain.push_back(*id);
    if (p.parent_path() == p || p.parent_path().empty()) break;
    p = p.parent_path();
  }
  return chain;
}

// Entries looked at in the folders a program reads, at most: beyond them a
// file or folder reached only through a link from deep inside is not seen
// (a real subfolder is, through the folders above the written file).
constexpr std::size_t kMostEntriesLookedAt = 1 << 16;

// A folder the program reads, and every folder and regular file it
// reaches there, through links as well (its plain regular files only when
// LookThrough is asked for them).
struct ReadFolder {
  std::string what;  // "the data folder DIR"
  std::set<Identity> folders, files;
};

// Adds what `root` reaches to `read`, while `budget` entries last. Its
// folders and links are always looked at; its regular files only when
// `plainFiles` is set, for an output with other names than its own, one of
// which may be among them (a file with no other name is a file of a folder
// read only through a link, or where its folder is one).
void LookThrough(ReadFolder& read, const fs::path& root, bool plainFiles, std::size_t& budget) {
  std::vector<fs::path> pending{root};
  while (!pending.empty() && budget > 0) {
    const fs::path folder = std::move(pending.back());
    pending.pop_back();
    const std::shared_ptr<const detail::FolderListing> listing = detail::ListFolder(folder.string());
    for (const detail::FolderEntry& entry : listing->entries) {
      if (budget == 0) break;
      --budget;
      const bool mayReach = entry.type == DT_DIR || entry.type == DT_LNK || entry.type == DT_UNKNOWN;
      if (!mayReach && !(plainFiles && entry.type == DT_REG)) continue;
      const fs::path path = folder / entry.name;
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) continue;
      const Identity id{st.st_dev, st.st_ino};
      if (S_ISDIR(st.st_mode)) {
        if (read.folders.insert(id).second) pending.push_back(path);
      } else if (S_ISREG(st.st_mode)) {
        read.files.insert(id);
      }
    }
  }
}

std::vector<ReadFolder> FoldersRead(const Options& o, bool plainFiles) {
  std::vector<std::pair<std::string, std::string>> named{{"the data folder " + o.dataDir, o.dataDir}};
  if (!o.userDataDir.empty()) named.emplace_back("the user's folder " + o.userDataDir, o.userDataDir);
  for (const auto& [letter, dir] : o.drives)
    named.emplace_back("the folder of drive " + std::string(1, letter) + ":", dir);
#ifdef __EMSCRIPTEN__
  // The page's data folder, whatever --data-dir says: the shipped data with
  // the saved files laid over them; every file written there is kept in the
  // browser's storage and read again at the next start.
  named.emplace_back("the browser's data folder /data", "/data");
#endif
  std::vector<ReadFolder> folders;
  std::size_t budget = kMostEntriesLookedAt;
  for (auto& [what, dir] : named) {
    const fs::path path = dir.empty() ? fs::path(".") : fs::path(dir);
    const std::optional<Identity> id = IdentityOf(path);
    if (!id) continue;
    // A folder an earlier one reaches adds nothing: the earlier one is
    // found first for everything inside it.
    bool reached = false;
    for (const ReadFolder& earlier : folders) reached = reached || earlier.folders.contains(*id);
    if (reached) continue;
    ReadFolder read{std::move(what), {*id}, {}};
    LookThrough(read, path, plainFiles, budget);
    folders.push_back(std::move(read));
  }
  return folders;
}

// The folder of `folders` that `folder` is or lies inside (through links
// too), or nullptr.
const ReadFolder* Holding(const fs::path& folder, const std::vector<ReadFolder>& folders) {
  const std::vector<Identity> chain = FolderAndAbove(folder);
  for (const ReadFolder& f : folders) {
    for (const Identity& id : chain)
      if (f.folders.contains(id)) return &f;
  }
  return nullptr;
}

// The nearest folder that exists of `path` and the folders above it, links
// followed.
fs::path NearestExisting(fs::path path) {
  path = FollowLinks(path.empty() ? fs::path(".") : path);
  for (int up = 0; up < 4096; ++up) {
    std::error_code ec;
    if (fs::exists(path, ec)) break;
    fs::path above = FollowLinks(FolderOf(path));
    if (above == path) break;
    path = std::move(above);
  }
  return path;
}

// Why the file `path` (the trace, a snapshot) cannot be written, or empty.
std::string FileRefusal(const std::string& what, const std::string& path, const std::optional<Identity>& script,
                        const std::vector<ReadFolder>& folders) {
  const fs::path target = FollowLinks(path);
  const std::optional<Identity> id = IdentityOf(target);
  if (id && script && *id == *script) return what + " is the script";
  if (const ReadFolder* f = Holding(FolderOf(target), folders)) return what + " is inside " + f->what;
  // Another name of a file there (a hard link, or a link from there).
  if (id) {
    for (const ReadFolder& f : folders)
      if (f.files.contains(*id)) return what + " is a file of " + f.what;
  }
  return "";
}

// Whether the file `path` names (links followed) is a regular file with
// other names than that one.
bool HasOtherNames(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

}  // namespace

std::string OutputPlaceError(const Options& o, const std::vector<std::string>& snapshotFiles) {
  if (o.traceFile.empty() && snapshotFiles.empty() && o.speechWavDir.empty()) return "";
  bool plainFiles = HasOtherNames(o.traceFile);
  for (const std::string& file : snapshotFiles) plainFiles = plainFiles || HasOtherNames(file);
  const std::vector<ReadFolder> folders = FoldersRead(o, plainFiles);
  const std::optional<Identity> script = o.scriptFile.empty() ? std::nullopt : IdentityOf(o.scriptFile);
  if (!o.traceFile.empty()) {
    if (std::string why = FileRefusal("the trace " + o.traceFile, o.traceFile, script, folders); !why.empty())
      return why;
  }
  if (!o.speechWavDir.empty()) {
    if (const ReadFolder* f = Holding(NearestExisting(o.speechWavDir), folders))
      return "the speech folder " + o.speechWavDir + " is inside " + f->what;
  }
  if (snapshotFiles.empty()) return "";
  // The folder first, as the user named it; a folder still to be made
  // counts as the folder it would be made in.
  if (const ReadFolder* f = Holding(NearestExisting(o.snapshotDir), folders))
    return "the snapshot folder " + o.snapshotDir + " is inside " + f->what;
  for (const std::string& file : snapshotFiles) {
    if (std::string why = FileRefusal("the snapshot " + file, file, script, folders); !why.empty()) return why;
  }
  return "";
}

}  // namespace velta::platform
