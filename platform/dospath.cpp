// Drives and DOS paths: a DOS path resolved to its host path over the
// drive's folder and the user's folder laid over it.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace velta::platform {

using namespace detail;

namespace {

namespace fs = std::filesystem;

// A requested component as DOS keeps it in a path: 8.3, upper case.
std::optional<std::string> DirectoryComponent(std::string_view part) {
  auto name = HasWildcards(part) ? std::nullopt : TruncateRequested(part);
  if (!name) return std::nullopt;
  return AsciiUpper(std::string(*name));
}

// Splits `dosPath` into its drive, the DOS directories that hold its last
// component (from the drive's current directory unless the path starts at
// the root), and the last component as given. When `lastIsDir` is set every
// component is a directory and `name` stays empty.
int ParseDosPath(const std::map<char, Drive>& drives, char current, std::string_view dosPath,
                 bool lastIsDir, ResolvedPath& out) {
  out = ResolvedPath{};
  out.letter = current;
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    out.letter = AsciiUpper(dosPath[0]);
    dosPath.remove_prefix(2);
  }
  auto drive = drives.find(out.letter);
  if (drive == drives.end()) return DosError::kInvalidDrive;

  std::vector<std::string> parts = SplitPath(dosPath);
  bool absolute = !dosPath.empty() && IsSeparator(dosPath[0]);
  if (!absolute) out.dosDirs = SplitPath(drive->second.currentDir);
  if (!lastIsDir && !parts.empty() && parts.back() != "." && parts.back() != "..") {
    out.name = parts.back();
    parts.pop_back();
  }
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (out.dosDirs.empty()) return DosError::kPathNotFound;
      out.dosDirs.pop_back();
      continue;
    }
    auto dir = DirectoryComponent(part);
    if (!dir) return DosError::kPathNotFound;
    out.dosDirs.push_back(*dir);
  }
  return DosError::kNone;
}

// Finds the entry of `out` on a drive: in its user folder first, then in
// its own folder unless hidden there. A missing entry is placed in the user
// folder, where it would be created. Error 3 when the directories are in
// neither folder.
int LocateOnDrive(const Drive& d, ResolvedPath& out) {
  if (d.userDir.empty()) return LocateOnHost(d.hostDir, out);
  ResolvedPath user = out, own = out;
  const bool inUser = LocateOnHost(d.userDir, user) == DosError::kNone;
  if (inUser && (user.name.empty() || user.entry)) {
    out = std::move(user);
    out.inUserFolder = true;
    return DosError::kNone;
  }
  const int ownError = LocateOnHost(d.hostDir, own);
  if (!inUser && ownError != DosError::kNone) return ownError;
  if (ownError == DosError::kNone && (own.name.empty() || (own.entry && !d.hidden.count(HiddenKey(own))))) {
    out = std::move(own);
    return DosError::kNone;
  }
  out = inUser ? std::move(user) : std::move(own);
  out.entry.reset();
  out.hostDir = UserDirectoryFor(d, out);
  out.inUserFolder = true;
  return DosError::kNone;
}

// How long a folder must have been left unchanged before its listing is
// kept. A change gives the folder the time of the file system's clock,
// which moves in ticks (of milliseconds, of 2 s on FAT): a change in the
// tick of the listing could leave its times as they were.
#ifdef __EMSCRIPTEN__
// The page's file system is the tab's own memory: once the program runs
// nothing but the program changes its folders, and every change made
// through the DOS services forgets the listings. (Its times are whole
// seconds, which a settling time would have to outlast.)
constexpr std::chrono::nanoseconds kListingSettleTime{0};
#else
constexpr std::chrono::nanoseconds kListingSettleTime = std::chrono::seconds(3);
#endif

// Listings kept at most; past them every kept listing is dropped.
constexpr std::size_t kMostListingsKept = 64;

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}

// What tells that a folder was changed: its identity, the times of its
// last change, its size and its links.
struct FolderState {
  std::uint64_t device = 0, inode = 0, size = 0, links = 0;
  std::int64_t modified = 0, changed = 0;  // ns since the epoch
  bool operator==(const FolderState&) const = default;
  static FolderState Of(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_nlink),
            Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
  }
};

struct KeptListing {
  FolderState state;
  std::shared_ptr<const FolderListing> listing;
};

struct ListingCache {
  std::mutex mutex;
  std::map<std::string, KeptListing> kept;  // by the host path listed
  std::chrono::nanoseconds settle = kListingSettleTime;
  std::uint64_t reads = 0;
};

ListingCache& Listings() {
  static ListingCache cache;
  return cache;
}

// Reads the host directory `hostDir`.
std::shared_ptr<const FolderListing> ReadFolder(const std::string& hostDir) {
  auto listing = std::make_shared<FolderListing>();
  DIR* dir = ::opendir(hostDir.c_str());
  if (dir == nullptr) return listing;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (e == nullptr) {
      listing->whole = errno == 0;
      break;
    }
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (auto dosName = DosName(name)) listing->visible.push_back({*dosName, name});
    listing->entries.push_back({std::move(name), e->d_type});
  }
  ::closedir(dir);
  std::vector<HostEntry>& visible = listing->visible;
  std::sort(visible.begin(), visible.end(), [](const HostEntry& a, const HostEntry& b) {
    return a.dosName != b.dosName ? a.dosName < b.dosName : a.hostName < b.hostName;
  });
  visible.erase(std::unique(visible.begin(), visible.end(),
                            [](const HostEntry& a, const HostEntry& b) { return a.dosName == b.dosName; }),
                visible.end());
  return listing;
}

}  // namespace

namespace detail {

std::shared_ptr<const FolderListing> ListFolder(const std::string& hostDir) {
  ListingCache& cache = Listings();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  struct stat st {};
  const bool isFolder = ::stat(hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  const FolderState state = isFolder ? FolderState::Of(st) : FolderState{};
  if (isFolder) {
    auto kept = cache.kept.find(hostDir);
    if (kept != cache.kept.end() && kept->second.state == state) return kept->second.listing;
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::shared_ptr<const FolderListing> listing = ReadFolder(hostDir);
  ++cache.reads;
  const std::int64_t unchangedFor = Nanoseconds(now) - std::min(state.modified, state.changed);
  if (isFolder && listing->whole && unchangedFor >= cache.settle.count()) {
    if (cache.kept.size() >= kMostListingsKept) cache.kept.clear();
    cache.kept[hostDir] = KeptListing{state, listing};
  } else {
    cache.kept.erase(hostDir);
  }
  return listing;
}

void ForgetListings() {
  ListingCache& cache = Listings();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  cache.kept.clear();
}

std::chrono::nanoseconds SetListingSettleTime(std::chrono::nanoseconds settle) {
  ListingCache& cache = Listings();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  cache.kept.clear();
  return std::exchange(cache.settle, settle);
}

std::uint64_t FolderReads() {
  ListingCache& cache = Listings();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  return cache.reads;
}

std::optional<std::string> FindEntry(const std::string& hostDir, std::string_view dosName) {
  // An entry of exactly the DOS name is the one the listing would give:
  // every other host name of that DOS name differs from it only in the
  // case of its letters (or in a trailing dot), and sorts after it. A look
  // at that one name spares listing the folder, which the browser's file
  // system makes slow for a folder of hundreds of files.
  if (!hostDir.empty() && DosName(dosName) == dosName) {
    struct stat st;
    if (::lstat(Join(hostDir, dosName).c_str(), &st) == 0) return std::string(dosName);
  }
  const std::shared_ptr<const FolderListing> listing = ListFolder(hostDir);
  const std::vector<HostEntry>& visible = listing->visible;
  auto it = std::lower_bound(visible.begin(), visible.end(), dosName,
                             [](const HostEntry& e, std::string_view name) { return e.dosName < name; });
  if (it != visible.end() && it->dosName == dosName) return it->hostName;
  return std::nullopt;
}

std::string Join(const std::string& dir, std::string_view name) {
  if (!dir.empty() && dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

bool IsDirectory(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsBelow(const std::string& path, const std::string& dir) {
  char* real = ::realpath(dir.c_str(), nullptr);
  if (real == nullptr) return false;
  std::string root(real);
  std::free(real);
  if (root.back() != '/') root += '/';
  return path.compare(0, root.size(), root) == 0;
}

int ResolveDosPath(const std::map<char, Drive>& drives, char current, std::string_view dosPath,
         bool lastIsDir, ResolvedPath& out) {
  if (int error = ParseDosPath(drives, current, dosPath, lastIsDir, out)) return error;
  return LocateOnDrive(drives.at(out.letter), out);
}

int ResolveMoveNames(const std::map<char, Drive>& drives, char current, std::string_view from, std::string_view to,
             ResolvedPath& source, ResolvedPath& target) {
  if (int error = ResolveDosPath(drives, current, from, false, source)) return error;
  if (source.name.empty()) return DosError::kAccessDenied;
  if (!source.entry) return DosError::kFileNotFound;
  if (int error = ResolveDosPath(drives, current, to, false, target)) return error;
  if (target.letter != source.letter) return DosError::kNotSameDevice;
  if (target.name.empty()) return DosError::kAccessDenied;
  return DosError::kNone;
}

int LocateOnHost(const std::string& root, ResolvedPath& out) {
  out.hostDir = root;
  for (const std::string& dir : out.dosDirs) {
    auto entry = FindEntry(out.hostDir, dir);
    if (!entry) return DosError::kPathNotFound;
    std::string next = Join(out.hostDir, *entry);
    if (!IsDirectory(next)) return DosError::kPathNotFound;
    out.hostDir = next;
  }
  if (out.name.empty()) return DosError::kNone;
  auto name = HasWildcards(out.name) ? std::nullopt : TruncateRequested(out.name);
  if (!name) return DosError::kPathNotFound;
  out.name = *name;
  out.entry = FindEntry(out.hostDir, AsciiUpper(std::string(*name)));
  return DosError::kNone;
}

std::string HiddenKey(const ResolvedPath& r) {
  std::string key;
  for (const std::string& dir : r.dosDirs) key += dir + "\\";
  return key + AsciiUpper(r.name);
}

std::string DosKey(const ResolvedPath& r) { return std::string(1, r.letter) + ":" + HiddenKey(r); }

std::string UserDirectoryFor(const Drive& d, const ResolvedPath& r) {
  std::string dir = d.userDir;
  for (const std::string& part : r.dosDirs) dir = Join(dir, part);
  return dir;
}

bool PlaceInUserFolder(Drive& d, ResolvedPath& r) {
  if (d.userDir.empty()) return true;
  if (!r.inUserFolder) {
    r.hostDir = UserDirectoryFor(d, r);
    r.inUserFolder = true;
  }
  std::error_code ec;
  fs::create_directories(r.hostDir, ec);
  ForgetListings();
  if (!IsDirectory(r.hostDir)) return false;
  d.hidden.erase(HiddenKey(r));
  return true;
}

std::string AbsoluteHostDir(const std::string& hostDir) {
  std::error_code ec;
  fs::path dir = fs::absolute(hostDir, ec);
  if (ec) dir = hostDir;
  std::string path = dir.lexically_normal().string();
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace detail

void Dos::MapDrive(char letter, std::string hostDir, Byte mediaByte) {
  drives_[AsciiUpper(letter)] = Drive{AbsoluteHostDir(hostDir), mediaByte, "", "", {}};
}

void Dos::SetUserFolder(char letter, std::string userDir) {
  auto it = drives_.find(AsciiUpper(letter));
  if (it == drives_.end()) return;
  it->second.userDir = userDir.empty() ? "" : AbsoluteHostDir(userDir);
  it->second.hidden.clear();
}

bool Dos::HasDrive(char letter) const { return drives_.count(AsciiUpper(letter)) != 0; }

int Dos::SetCurrentDrive(char letter) {
  if (!HasDrive(letter)) return DosError::kInvalidDrive;
  current_ = AsciiUpper(letter);
  return DosError::kNone;
}

std::string Dos::CurrentDirectory(char letter) const {
  char l = letter == 0 ? current_ : AsciiUpper(letter);
  auto it = drives_.find(l);
  if (it == drives_.end()) return "";
  return std::string(1, l) + ":\\" + it->second.currentDir;
}

int Dos::ChangeDirectory(std::string_view path) {
  if (path.empty()) return DosError::kPathNotFound;
  ResolvedPath r;
  if (int error = ResolveDosPath(drives_, current_, path, true, r)) return error;
  std::string dir;
  for (const std::string& part : r.dosDirs) {
    if (!dir.empty()) dir += '\\';
    dir += part;
  }
  drives_[r.letter].currentDir = dir;
  return DosError::kNone;
}

std::optional<std::string> Dos::Resolve(std::string_view dosPath, int& error) const {
  ResolvedPath r;
  error = ResolveDosPath(drives_, current_, dosPath, false, r);
  if (error) return std::nullopt;
  return r.HostPath();
}

}  // namespace velta::platform
