#include "platform/dos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

namespace velta::platform {

namespace {

namespace fs = std::filesystem;

constexpr int kNotSameDevice = DosError::kNotSameDevice;
constexpr int kWriteFault = DosError::kWriteFault;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Characters DOS accepts in a file name besides letters and digits.
bool IsNameChar(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 0x80 || u <= 0x20) return false;
  if (std::isalnum(u)) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

struct NameParts {
  std::string_view base;
  std::string_view ext;
  bool dotted = false;
};

// Splits a name at its dot; nullopt when it has more than one.
std::optional<NameParts> SplitName(std::string_view name) {
  NameParts p;
  auto dot = name.find('.');
  p.base = name.substr(0, dot);
  if (dot != std::string_view::npos) {
    p.dotted = true;
    p.ext = name.substr(dot + 1);
    if (p.ext.find('.') != std::string_view::npos) return std::nullopt;
  }
  return p;
}

bool AllNameChars(std::string_view s) {
  return std::all_of(s.begin(), s.end(), IsNameChar);
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

// A requested name as DOS takes it: the base cut to 8 characters and the
// extension to 3, in the case given. nullopt for a name DOS refuses.
std::optional<std::string> TruncateRequested(std::string_view name) {
  auto parts = SplitName(name);
  if (!parts || parts->base.empty() || !AllNameChars(parts->base) || !AllNameChars(parts->ext)) {
    return std::nullopt;
  }
  std::string out(parts->base.substr(0, 8));
  if (!parts->ext.empty()) {
    out += '.';
    out += parts->ext.substr(0, 3);
  }
  return out;
}

// The 11-character directory form of a name or pattern: base padded to 8,
// extension to 3; "*" fills the rest of its field with "?".
std::string FcbForm(std::string_view name) {
  std::string out(11, ' ');
  std::size_t i = 0;
  auto field = [&](std::size_t start, std::size_t width) {
    std::size_t k = 0;
    while (i < name.size() && name[i] != '.') {
      if (name[i] == '*') {
        while (k < width) out[start + k++] = '?';
      } else if (k < width) {
        out[start + k++] = Upper(name[i]);
      }
      ++i;
    }
  };
  field(0, 8);
  if (i < name.size() && name[i] == '.') {
    ++i;
    field(8, 3);
  }
  return out;
}

bool HasWildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    std::size_t start = i;
    while (i < path.size() && !IsSeparator(path[i])) ++i;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
  }
  return parts;
}

// An entry of a host directory that has a DOS name.
struct HostEntry {
  std::string dosName;
  std::string hostName;
};

// The entries of a host directory that DOS can see, one per DOS name (the
// smallest host name wins when several fold to the same one), sorted by
// DOS name.
std::vector<HostEntry> ListVisible(const std::string& hostDir) {
  std::vector<HostEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(hostDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string hostName = it->path().filename().string();
    if (auto dosName = DosName(hostName)) entries.push_back({*dosName, hostName});
  }
  std::sort(entries.begin(), entries.end(), [](const HostEntry& a, const HostEntry& b) {
    return a.dosName != b.dosName ? a.dosName < b.dosName : a.hostName < b.hostName;
  });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const HostEntry& a, const HostEntry& b) { return a.dosName == b.dosName; }),
                entries.end());
  return entries;
}

std::optional<std::string> FindEntry(const std::string& hostDir, std::string_view dosName) {
  for (const HostEntry& e : ListVisible(hostDir)) {
    if (e.dosName == dosName) return e.hostName;
  }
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

int ErrnoToDos(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return DosError::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyOpenFiles;
    case EEXIST:
      return DosError::kFileExists;
    case EXDEV:
      return kNotSameDevice;
    default:
      return DosError::kAccessDenied;
  }
}

int WriteAll(int fd, const std::vector<Byte>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kWriteFault;
    done += static_cast<std::size_t>(n);
  }
  return DosError::kNone;
}

// Replaces the contents of an open file with `bytes`.
int RewriteThrough(int fd, const std::vector<Byte>& bytes) {
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return kWriteFault;
  return WriteAll(fd, bytes);
}

// Reads what the open file `fd` holds from its start, at most `limit`
// bytes; 8 when it holds more, 30 when a read fails.
std::optional<std::vector<Byte>> ReadThrough(int fd, std::size_t limit, int& error) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error = DosError::kReadFault;
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    error = DosError::kInsufficientMemory;
    return std::nullopt;
  }
  // The size is only a hint (files of /proc report 0): read to the end,
  // one byte past the limit at most.
  std::vector<Byte> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > limit) {
        error = DosError::kInsufficientMemory;
        return std::nullopt;
      }
      bytes.resize(std::min(limit + 1, std::max<std::size_t>(done * 2, 4096)));
    }
    ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = DosError::kReadFault;
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  error = DosError::kNone;
  return bytes;
}

int WriteNewContents(const std::string& hostPath, int flags, const std::vector<Byte>& bytes) {
  int fd = ::open(hostPath.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
  if (fd < 0) return ErrnoToDos(errno);
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == DosError::kNone) error = kWriteFault;
  return error;
}

// Waits until the contents of the open file `fd` are on the disk; 0 or 29.
int SyncFile(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return kWriteFault;
  }
  return DosError::kNone;
}

// Whether another program holds the regular file `name` of the folder
// `dirFd` (AT_FDCWD: `name` is a path) locked as its temporary file or the
// new file of a replacement.
bool HeldElsewhere(int dirFd, const char* name) {
  int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

// Renames without ever replacing an existing entry (DOS refuses with 5).
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return DosError::kNone;
  }
  if (errno == EEXIST) return DosError::kAccessDenied;
  if (errno != EINVAL && errno != ENOSYS) return ErrnoToDos(errno);
#endif
  // Where the file system cannot refuse a replacement itself.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return DosError::kAccessDenied;
  return std::rename(from.c_str(), to.c_str()) == 0 ? DosError::kNone : ErrnoToDos(errno);
}

Byte AttributesOf(const std::string& hostPath, const struct stat& st) {
  Byte attr = S_ISDIR(st.st_mode) ? DosAttr::kDirectory : DosAttr::kArchive;
  if ((st.st_mode & S_IWUSR) == 0 || ::access(hostPath.c_str(), W_OK) != 0) attr |= DosAttr::kReadOnly;
  return attr;
}

// Whether an entry with these attributes is reported for a search with
// `want`: hidden, system and directory entries only when asked for.
bool AttributesWanted(Byte attr, Byte want) {
  Byte special = attr & (DosAttr::kHidden | DosAttr::kSystem | DosAttr::kDirectory);
  return (special & ~want) == 0;
}

// The result of walking a DOS path: the drive, the DOS directory components
// and host directory that hold the last component, and the last component
// (empty when the path names a directory).
struct ResolvedPath {
  char letter = 0;
  std::vector<std::string> dosDirs;
  std::string hostDir;
  std::string name;                   // as DOS takes it (8.3, case as given)
  std::optional<std::string> entry;   // host name of the existing entry
  bool inUserFolder = false;          // hostDir lies in the drive's user folder
  std::string HostPath() const {
    if (name.empty()) return hostDir;
    return Join(hostDir, entry ? *entry : name);
  }
};

// A requested component as DOS keeps it in a path: 8.3, upper case.
std::optional<std::string> DirectoryComponent(std::string_view part) {
  auto name = HasWildcards(part) ? std::nullopt : TruncateRequested(part);
  if (!name) return std::nullopt;
  return UpperCase(*name);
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
    out.letter = Upper(dosPath[0]);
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

// Finds the host directory of `out.dosDirs` below `root` and the host entry
// of `out.name`, case-insensitively.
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
  out.entry = FindEntry(out.hostDir, UpperCase(*name));
  return DosError::kNone;
}

// The DOS path of a resolved entry below its drive's root, as Drive::hidden
// keeps it.
std::string HiddenKey(const ResolvedPath& r) {
  std::string key;
  for (const std::string& dir : r.dosDirs) key += dir + "\\";
  return key + UpperCase(r.name);
}

// The user folder's host directory for the DOS directories of `r` (which
// may not exist yet).
std::string UserDirectoryFor(const Drive& d, const ResolvedPath& r) {
  std::string dir = d.userDir;
  for (const std::string& part : r.dosDirs) dir = Join(dir, part);
  return dir;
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

int Walk(const std::map<char, Drive>& drives, char current, std::string_view dosPath,
         bool lastIsDir, ResolvedPath& out) {
  if (int error = ParseDosPath(drives, current, dosPath, lastIsDir, out)) return error;
  return LocateOnDrive(drives.at(out.letter), out);
}

// The two names of a rename or a replace: `from` an existing file, `to` a
// file name on the same drive. 0 or the DOS error code.
int WalkMove(const std::map<char, Drive>& drives, char current, std::string_view from, std::string_view to,
             ResolvedPath& source, ResolvedPath& target) {
  if (int error = Walk(drives, current, from, false, source)) return error;
  if (source.name.empty()) return DosError::kAccessDenied;
  if (!source.entry) return DosError::kFileNotFound;
  if (int error = Walk(drives, current, to, false, target)) return error;
  if (target.letter != source.letter) return kNotSameDevice;
  if (target.name.empty()) return DosError::kAccessDenied;
  return DosError::kNone;
}

std::string AbsoluteHostDir(const std::string& hostDir) {
  std::error_code ec;
  fs::path dir = fs::absolute(hostDir, ec);
  if (ec) dir = hostDir;
  std::string path = dir.lexically_normal().string();
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Makes `r` name its file in the user folder of drive `d` before a write
// (creating the folders on the way); an entry of the drive's own folder
// keeps its host name there and shows again once written. False when the
// folders cannot be made. Every operation that creates or replaces a file
// calls it between Walk and the write.
bool PlaceInUserFolder(Drive& d, ResolvedPath& r) {
  if (d.userDir.empty()) return true;
  if (!r.inUserFolder) {
    r.hostDir = UserDirectoryFor(d, r);
    r.inUserFolder = true;
  }
  std::error_code ec;
  fs::create_directories(r.hostDir, ec);
  if (!IsDirectory(r.hostDir)) return false;
  d.hidden.erase(HiddenKey(r));
  return true;
}

// "C:DIR\NAME.EXT": the DOS path of a resolved entry, the same for every
// spelling of it.
std::string DosKey(const ResolvedPath& r) { return std::string(1, r.letter) + ":" + HiddenKey(r); }

// Whether the host path `path` lies below the folder `dir` (both with their
// links resolved).
bool IsBelow(const std::string& path, const std::string& dir) {
  char* real = ::realpath(dir.c_str(), nullptr);
  if (real == nullptr) return false;
  std::string root(real);
  std::free(real);
  if (root.back() != '/') root += '/';
  return path.compare(0, root.size(), root) == 0;
}

// Where the replacement of an existing file reads and writes.
struct ReplacePlace {
  std::string readPath;   // the file read and locked (a link's target)
  std::string writeDir;   // the folder where the new file takes its place
  std::string writeName;  // the name it takes there
  bool keepsMode = false; // the file in that place is the one read
  bool operator==(const ReplacePlace&) const = default;
};

// The place of the replacement of the file `r` of the drive `d`. A link is
// followed to its target, which is replaced in its own folder, unless the
// drive has a user's folder and the target lies in the shipped folder. A
// shipped file is replaced by a new one in the user's folder. 2 for a link
// that leads nowhere.
int PlaceOfReplacement(const Drive& d, const ResolvedPath& r, ReplacePlace& out) {
  const std::string path = r.HostPath();
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? DosError::kFileNotFound : ErrnoToDos(errno);
  const bool layered = !d.userDir.empty();
  const bool shipped = layered && !r.inUserFolder;
  out.readPath = path;
  out.writeDir = shipped ? UserDirectoryFor(d, r) : r.hostDir;
  out.writeName = *r.entry;
  out.keepsMode = !shipped;
  if (!S_ISLNK(st.st_mode)) return DosError::kNone;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return DosError::kFileNotFound;
  out.readPath = real;
  std::free(real);
  if (shipped || (layered && IsBelow(out.readPath, d.hostDir) && !IsBelow(out.readPath, d.userDir))) {
    out.keepsMode = false;
    return DosError::kNone;
  }
  const fs::path target(out.readPath);
  out.writeDir = target.parent_path().string();
  out.writeName = target.filename().string();
  return DosError::kNone;
}

// Takes the exclusive lock of the open file `fd`, waiting until `deadline`
// while another program holds it: 0, 32 when it is still held then, 5 when
// the file cannot be locked.
int LockWaiting(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return DosError::kNone;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return DosError::kAccessDenied;
    if (std::chrono::steady_clock::now() >= deadline) return DosError::kSharingViolation;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

std::optional<std::vector<Byte>> ReadRegularFile(const std::string& hostPath, std::size_t limit, int& error) {
  // Not blocking: a FIFO opens at once and is then refused.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = errno == ENOENT || errno == ELOOP ? DosError::kFileNotFound : ErrnoToDos(errno);
    return std::nullopt;
  }
  struct stat st;
  std::optional<std::vector<Byte>> bytes;
  if (::fstat(fd, &st) != 0) {
    error = DosError::kReadFault;
  } else if (S_ISDIR(st.st_mode)) {
    error = DosError::kAccessDenied;
  } else if (!S_ISREG(st.st_mode)) {
    error = DosError::kFileNotFound;
  } else {
    bytes = ReadThrough(fd, limit, error);
  }
  ::close(fd);
  return bytes;
}

Dos::Dos(std::string dataDir) {
  MapDrive('C', std::move(dataDir), 0xF8);
}

Dos::~Dos() {
  for (auto& [key, r] : replacing_) Close(r);
  EraseTemporaryFiles();
}

void Dos::MapDrive(char letter, std::string hostDir, Byte mediaByte) {
  drives_[Upper(letter)] = Drive{AbsoluteHostDir(hostDir), mediaByte, "", "", {}};
}

void Dos::SetUserFolder(char letter, std::string userDir) {
  auto it = drives_.find(Upper(letter));
  if (it == drives_.end()) return;
  it->second.userDir = userDir.empty() ? "" : AbsoluteHostDir(userDir);
  it->second.hidden.clear();
}

bool Dos::HasDrive(char letter) const { return drives_.count(Upper(letter)) != 0; }

int Dos::SetCurrentDrive(char letter) {
  if (!HasDrive(letter)) return DosError::kInvalidDrive;
  current_ = Upper(letter);
  return DosError::kNone;
}

std::string Dos::CurrentDirectory(char letter) const {
  char l = letter == 0 ? current_ : Upper(letter);
  auto it = drives_.find(l);
  if (it == drives_.end()) return "";
  return std::string(1, l) + ":\\" + it->second.currentDir;
}

int Dos::ChangeDirectory(std::string_view path) {
  if (path.empty()) return DosError::kPathNotFound;
  ResolvedPath r;
  if (int error = Walk(drives_, current_, path, true, r)) return error;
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
  error = Walk(drives_, current_, dosPath, false, r);
  if (error) return std::nullopt;
  return r.HostPath();
}

std::optional<std::vector<Byte>> Dos::ReadFile(std::string_view dosPath, int& error, std::size_t limit) const {
  ResolvedPath r;
  error = Walk(drives_, current_, dosPath, false, r);
  if (error) return std::nullopt;
  if (!r.name.empty()) {
    if (const Replacement* rep = ReplacementOf(DosKey(r), false)) return ReadThrough(rep->fileFd, limit, error);
  }
  if (r.name.empty() || !r.entry) {
    error = r.name.empty() ? DosError::kAccessDenied : DosError::kFileNotFound;
    return std::nullopt;
  }
  const std::string path = r.HostPath();
  if (auto held = held_.find(path); held != held_.end()) return ReadThrough(held->second.fd, limit, error);
  return ReadRegularFile(path, limit, error);
}

int Dos::WriteFile(std::string_view dosPath, const std::vector<Byte>& bytes) {
  ResolvedPath r;
  if (int error = Walk(drives_, current_, dosPath, false, r)) return error;
  if (r.name.empty()) return DosError::kAccessDenied;
  if (const Replacement* rep = ReplacementOf(DosKey(r), true)) return RewriteThrough(rep->newFd, bytes);
  if (r.entry && IsDirectory(r.HostPath())) return DosError::kAccessDenied;
  if (auto held = held_.find(r.HostPath()); held != held_.end()) return RewriteThrough(held->second.fd, bytes);
  if (!PlaceInUserFolder(drives_.at(r.letter), r)) return DosError::kAccessDenied;
  return WriteNewContents(r.HostPath(), O_CREAT | O_TRUNC, bytes);
}

int Dos::CreateNew(std::string_view dosPath, const std::vector<Byte>& bytes) {
  ResolvedPath r;
  if (int error = Walk(drives_, current_, dosPath, false, r)) return error;
  if (r.name.empty()) return DosError::kAccessDenied;
  if (r.entry) return DosError::kFileExists;
  if (!PlaceInUserFolder(drives_.at(r.letter), r)) return DosError::kAccessDenied;
  return WriteNewContents(r.HostPath(), O_CREAT | O_EXCL | O_NOFOLLOW, bytes);
}

int Dos::CreateTemporary(std::string_view dosPath) {
  ResolvedPath r;
  if (int error = Walk(drives_, current_, dosPath, false, r)) return error;
  if (r.name.empty()) return DosError::kAccessDenied;
  if (r.entry) return DosError::kFileExists;
  if (!PlaceInUserFolder(drives_.at(r.letter), r)) return DosError::kAccessDenied;
  const std::string path = r.HostPath();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return ErrnoToDos(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return DosError::kAccessDenied;
  }
  held_[path] = HeldFile{fd, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return DosError::kNone;
}

void Dos::LetGo(const std::string& hostPath, bool erase) {
  auto it = held_.find(hostPath);
  if (it == held_.end()) return;
  struct stat st;
  if (erase && ::lstat(hostPath.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == it->second.device &&
      static_cast<std::uint64_t>(st.st_ino) == it->second.inode) {
    ::unlink(hostPath.c_str());
  }
  ::close(it->second.fd);
  held_.erase(it);
}

void Dos::EraseTemporaryFiles() {
  while (!held_.empty()) LetGo(held_.begin()->first, true);
}

// With a user folder, erasing a name takes the user's file away and hides
// the drive's own file of that name for the rest of the run.
int Dos::Erase(std::string_view dosPath) {
  ResolvedPath r;
  if (int error = Walk(drives_, current_, dosPath, false, r)) return error;
  if (r.name.empty()) return DosError::kAccessDenied;
  if (!r.entry) return DosError::kFileNotFound;
  std::string path = r.HostPath();
  if (held_.count(path)) {
    LetGo(path, true);
    return DosError::kNone;
  }
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return DosError::kFileNotFound;
  if (S_ISDIR(st.st_mode)) return DosError::kAccessDenied;
  if (S_ISREG(st.st_mode) && HeldElsewhere(AT_FDCWD, path.c_str())) return DosError::kSharingViolation;
  Drive& drive = drives_.at(r.letter);
  if (!drive.userDir.empty() && !r.inUserFolder) {
    drive.hidden.insert(HiddenKey(r));
    return DosError::kNone;
  }
  if (::unlink(path.c_str()) != 0) return errno == ENOENT ? DosError::kFileNotFound : DosError::kAccessDenied;
  if (!drive.userDir.empty()) drive.hidden.insert(HiddenKey(r));
  return DosError::kNone;
}

// With a user folder, the renamed file lands there: a file of the drive's
// own folder is copied and its old name hidden for the rest of the run.
int Dos::Rename(std::string_view from, std::string_view to) {
  ResolvedPath source, target;
  if (int error = WalkMove(drives_, current_, from, to, source, target)) return error;
  if (target.entry) return DosError::kAccessDenied;
  Drive& drive = drives_.at(source.letter);
  const bool layered = !drive.userDir.empty();
  if (layered && (IsDirectory(source.HostPath()) || !PlaceInUserFolder(drive, target)))
    return DosError::kAccessDenied;
  int error = DosError::kNone;
  if (!layered || source.inUserFolder) {
    error = RenameNoReplace(source.HostPath(), target.HostPath());
    // A renamed temporary file is an ordinary file from now on.
    if (error == DosError::kNone) LetGo(source.HostPath(), false);
  } else if (auto bytes = ReadFile(from, error)) {
    error = WriteNewContents(target.HostPath(), O_CREAT | O_EXCL | O_NOFOLLOW, *bytes);
  }
  if (layered && error == DosError::kNone) drive.hidden.insert(HiddenKey(source));
  return error;
}

int Dos::Replace(std::string_view from, std::string_view to, bool* folderFlushed) {
  if (folderFlushed) *folderFlushed = true;
  ResolvedPath source, target;
  if (Walk(drives_, current_, to, false, target) == DosError::kNone && !target.name.empty() &&
      Walk(drives_, current_, from, false, source) == DosError::kNone && !source.name.empty()) {
    auto it = replacing_.find(DosKey(target));
    if (it != replacing_.end() && it->second.newFd >= 0 && it->second.newKey == DosKey(source)) {
      const int error = CommitReplacement(it->second, it->second.newKey, folderFlushed);
      if (error == DosError::kNone) {
        Close(it->second);
        replacing_.erase(it);
      }
      return error;
    }
  }
  if (int error = WalkMove(drives_, current_, from, to, source, target)) return error;
  // With a user folder the new file is made there, so the replacement
  // lands in the user folder too and the drive's own file stays as it is.
  Drive& drive = drives_.at(source.letter);
  if (!drive.userDir.empty() && !source.inUserFolder) return DosError::kAccessDenied;
  if (!PlaceInUserFolder(drive, target)) return DosError::kAccessDenied;
  const std::string sourcePath = source.HostPath();
  const std::string targetPath = target.HostPath();
  const int fd = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ELOOP ? DosError::kAccessDenied : ErrnoToDos(errno);
  struct stat st;
  int error = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ? DosError::kAccessDenied : SyncFile(fd);
  ::close(fd);
  if (error) return error;
  if (::lstat(targetPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return DosError::kAccessDenied;
  if (::rename(sourcePath.c_str(), targetPath.c_str()) != 0) return ErrnoToDos(errno);
  if (!drive.userDir.empty()) drive.hidden.insert(HiddenKey(source));
  const int dir = ::open(target.hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool flushed = dir >= 0 && FlushFolder(dir);
  if (dir >= 0) ::close(dir);
  if (folderFlushed) *folderFlushed = flushed;
  return DosError::kNone;
}

bool Dos::FlushFolder(int fd) const {
  while ((folderSync_ ? folderSync_(fd) : ::fsync(fd)) != 0) {
    if (errno == EINTR) continue;
    // A folder that cannot be flushed on its own (some file systems) has
    // its entries flushed with the file system.
    return errno == EINVAL;
  }
  return true;
}

const Dos::Replacement* Dos::ReplacementOf(const std::string& key, bool newFile) const {
  if (!newFile) {
    auto it = replacing_.find(key);
    return it == replacing_.end() ? nullptr : &it->second;
  }
  for (const auto& [file, r] : replacing_)
    if (r.newFd >= 0 && r.newKey == key) return &r;
  return nullptr;
}

void Dos::Close(Replacement& r) {
  for (int* fd : {&r.fileFd, &r.dirFd, &r.newFd}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

int Dos::OpenForReplace(std::string_view dosPath) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplaceWaitMs);
  // The file's place, found again after the lock is taken: another
  // program's replacement may have given the name to a new file meanwhile,
  // which is then the one to lock.
  auto locate = [&](ResolvedPath& r, ReplacePlace& place) {
    if (int error = Walk(drives_, current_, dosPath, false, r)) return error;
    if (r.name.empty()) return DosError::kAccessDenied;
    if (!r.entry) return DosError::kFileNotFound;
    return PlaceOfReplacement(drives_.at(r.letter), r, place);
  };
  for (;;) {
    ResolvedPath r;
    ReplacePlace place;
    if (int error = locate(r, place)) return error;
    const std::string key = DosKey(r);
    if (replacing_.count(key)) return DosError::kSharingViolation;
    const int fd = ::open(place.readPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ELOOP ? DosError::kFileNotFound : ErrnoToDos(errno);
    struct stat st;
    int error = ::fstat(fd, &st) != 0 ? DosError::kReadFault
                : S_ISDIR(st.st_mode) ? DosError::kAccessDenied
                : !S_ISREG(st.st_mode) ? DosError::kFileNotFound
                                       : LockWaiting(fd, deadline);
    if (error) {
      ::close(fd);
      return error;
    }
    ResolvedPath again;
    ReplacePlace placeAgain;
    struct stat now;
    if (locate(again, placeAgain) != DosError::kNone || !(placeAgain == place) ||
        ::stat(place.readPath.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
      ::close(fd);
      if (std::chrono::steady_clock::now() >= deadline) return DosError::kSharingViolation;
      continue;
    }
    Replacement& rep = replacing_[key];
    rep.fileFd = fd;
    rep.writeDir = place.writeDir;
    rep.writeName = place.writeName;
    rep.keepsMode = place.keepsMode;
    rep.mode = static_cast<unsigned>(st.st_mode & 0777);
    struct stat there;
    rep.wasThere = ::lstat(Join(place.writeDir, place.writeName).c_str(), &there) == 0;
    if (rep.wasThere) {
      rep.device = static_cast<std::uint64_t>(there.st_dev);
      rep.inode = static_cast<std::uint64_t>(there.st_ino);
    }
    return DosError::kNone;
  }
}

int Dos::CreateReplacement(std::string_view newPath, std::string_view dosPath) {
  ResolvedPath file, made;
  if (int error = Walk(drives_, current_, dosPath, false, file)) return error;
  auto it = file.name.empty() ? replacing_.end() : replacing_.find(DosKey(file));
  if (it == replacing_.end()) return DosError::kAccessDenied;
  Replacement& rep = it->second;
  if (rep.newFd >= 0) return DosError::kFileExists;
  if (int error = Walk(drives_, current_, newPath, false, made)) return error;
  if (made.letter != file.letter) return kNotSameDevice;
  if (made.name.empty() || made.dosDirs != file.dosDirs || DosKey(made) == DosKey(file))
    return DosError::kAccessDenied;
  // A shipped file is replaced in the user's folder, made when first needed.
  Drive& drive = drives_.at(file.letter);
  if (!drive.userDir.empty() && !file.inUserFolder && !PlaceInUserFolder(drive, file))
    return DosError::kAccessDenied;
  if (rep.dirFd < 0) rep.dirFd = ::open(rep.writeDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rep.dirFd < 0) return ErrnoToDos(errno);
  // Only what an earlier replacement left is taken away: a regular file
  // with no other name, which no running program holds.
  if (auto stale = FindEntry(rep.writeDir, UpperCase(made.name))) {
    struct stat st;
    if (::fstatat(rep.dirFd, stale->c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return DosError::kFileExists;
      if (HeldElsewhere(rep.dirFd, stale->c_str())) return DosError::kSharingViolation;
      if (::unlinkat(rep.dirFd, stale->c_str(), 0) != 0 && errno != ENOENT) return DosError::kAccessDenied;
    }
  }
  // The new file of a private file is private from the first byte; it
  // takes the file's permissions when it takes its place.
  const int fd = ::openat(rep.dirFd, made.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          rep.keepsMode ? 0600 : 0666);
  if (fd < 0) return ErrnoToDos(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    ::unlinkat(rep.dirFd, made.name.c_str(), 0);
    return DosError::kSharingViolation;
  }
  rep.newFd = fd;
  rep.newName = made.name;
  rep.newKey = DosKey(made);
  rep.newDevice = static_cast<std::uint64_t>(st.st_dev);
  rep.newInode = static_cast<std::uint64_t>(st.st_ino);
  return DosError::kNone;
}

int Dos::CommitReplacement(Replacement& rep, const std::string& newDosKey, bool* folderFlushed) {
  if (rep.keepsMode && ::fchmod(rep.newFd, static_cast<mode_t>(rep.mode)) != 0) return DosError::kAccessDenied;
  if (int error = SyncFile(rep.newFd)) return error;
  // Both names still hold the files of this replacement.
  struct stat st;
  if (::fstatat(rep.dirFd, rep.newName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return DosError::kFileNotFound;
  if (static_cast<std::uint64_t>(st.st_dev) != rep.newDevice || static_cast<std::uint64_t>(st.st_ino) != rep.newInode)
    return DosError::kAccessDenied;
  const bool there = ::fstatat(rep.dirFd, rep.writeName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (there != rep.wasThere || (there && (static_cast<std::uint64_t>(st.st_dev) != rep.device ||
                                          static_cast<std::uint64_t>(st.st_ino) != rep.inode)))
    return DosError::kSharingViolation;
  if (there && S_ISDIR(st.st_mode)) return DosError::kAccessDenied;
  // Closed before it takes the name, as a file written and closed is (the
  // browser keeps a file of the data folder when it is closed or renamed).
  const int written = rep.newFd;
  rep.newFd = -1;
  if (::close(written) != 0) return kWriteFault;
  if (::renameat(rep.dirFd, rep.newName.c_str(), rep.dirFd, rep.writeName.c_str()) != 0) return ErrnoToDos(errno);
  // The drive's own file of the new file's name, if any, stays hidden.
  Drive& drive = drives_.at(newDosKey[0]);
  if (!drive.userDir.empty()) drive.hidden.insert(newDosKey.substr(2));
  const bool flushed = FlushFolder(rep.dirFd);
  if (folderFlushed) *folderFlushed = flushed;
  return DosError::kNone;
}

void Dos::EndReplace(std::string_view dosPath) {
  ResolvedPath r;
  if (Walk(drives_, current_, dosPath, false, r) != DosError::kNone || r.name.empty()) return;
  auto it = replacing_.find(DosKey(r));
  if (it == replacing_.end()) return;
  Close(it->second);
  replacing_.erase(it);
}

int Dos::FindFirst(std::string_view pattern, Byte attr, SearchRec& rec) const {
  std::size_t split = pattern.find_last_of("\\/");
  if (split == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') split = 1;
  std::string_view dirPart = split == std::string_view::npos ? std::string_view() : pattern.substr(0, split + 1);
  std::string_view namePattern = split == std::string_view::npos ? pattern : pattern.substr(split + 1);

  ResolvedPath dir;
  std::string dirPath(dirPart);
  if (dirPath.empty()) dirPath = ".";
  if (int error = Walk(drives_, current_, dirPath, true, dir)) return error;

  // The directory's entries in the user folder and in the drive's own
  // folder, a user's entry hiding the drive's own of the same name.
  const Drive& drive = drives_.at(dir.letter);
  std::map<std::string, std::string> found;  // DOS name → host path
  rec.shippedDir.clear();
  auto list = [&](const std::string& root, bool ownFolder) {
    ResolvedPath layer = dir;
    if (LocateOnHost(root, layer) != DosError::kNone) return;
    if (ownFolder && !drive.userDir.empty()) rec.shippedDir = layer.hostDir;
    for (const HostEntry& e : ListVisible(layer.hostDir)) {
      if (!MatchDosPattern(namePattern, e.dosName)) continue;
      layer.name = e.dosName;
      if (ownFolder && drive.hidden.count(HiddenKey(layer))) continue;
      found.emplace(e.dosName, Join(layer.hostDir, e.hostName));
    }
  };
  rec.wantAttr = attr;
  rec.pending.clear();
  if (!namePattern.empty()) {
    if (!drive.userDir.empty()) list(drive.userDir, false);
    list(drive.hostDir, true);
  }
  for (auto it = found.rbegin(); it != found.rend(); ++it) rec.pending.push_back(it->second);
  return FindNext(rec);
}

int Dos::FindNext(SearchRec& rec) const {
  while (!rec.pending.empty()) {
    std::string path = std::move(rec.pending.back());
    rec.pending.pop_back();
    std::string hostName = fs::path(path).filename().string();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) continue;
    Byte attr = AttributesOf(path, st);
    if (!rec.shippedDir.empty() && fs::path(path).parent_path() == fs::path(rec.shippedDir)) {
      attr &= static_cast<Byte>(~DosAttr::kReadOnly);
    }
    if (!AttributesWanted(attr, rec.wantAttr)) continue;
    rec.attr = attr;
    rec.size = S_ISDIR(st.st_mode) ? 0
                                   : static_cast<std::uint32_t>(std::min<std::uint64_t>(st.st_size, 0xFFFFFFFFu));
    rec.time = PackDosTime(st.st_mtime);
    rec.name = *DosName(hostName);
    return DosError::kNone;
  }
  return DosError::kNoMoreFiles;
}

DiskFree Dos::GetDiskFree(char letter) const {
  DiskFree free;
  free.sectorsPerCluster = 0xFFFF;
  auto it = drives_.find(letter == 0 ? current_ : Upper(letter));
  if (it == drives_.end()) return free;
  // Files are written to the user folder when there is one (or to the
  // nearest folder above it while it is not made yet).
  std::string where = it->second.hostDir;
  for (fs::path p = it->second.userDir; !p.empty(); p = p.parent_path()) {
    if (IsDirectory(p.string())) {
      where = p.string();
      break;
    }
    if (p == p.parent_path()) break;
  }
  struct statvfs vfs;
  if (::statvfs(where.c_str(), &vfs) != 0) return free;

  // Clusters of the host's block size, made larger (up to 64 sectors, as
  // DOS would) until the counts fit 16 bits; larger disks report 0FFFFh.
  constexpr std::uint64_t kSector = 512;
  std::uint64_t blockSize = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  std::uint64_t sectorsPerCluster = std::clamp<std::uint64_t>(blockSize / kSector, 1, 64);
  auto clusters = [&](std::uint64_t blocks) { return blocks * blockSize / (sectorsPerCluster * kSector); };
  while (clusters(vfs.f_blocks) > 0xFFFF && sectorsPerCluster * 2 <= 64) sectorsPerCluster *= 2;
  std::uint64_t total = clusters(vfs.f_blocks);
  std::uint64_t available = clusters(vfs.f_bavail);
  free.sectorsPerCluster = static_cast<Word>(sectorsPerCluster);
  free.bytesPerSector = static_cast<Word>(kSector);
  free.totalClusters = static_cast<Word>(std::min<std::uint64_t>(total, 0xFFFF));
  free.freeClusters = static_cast<Word>(std::min<std::uint64_t>(available, free.totalClusters));
  return free;
}

std::optional<Byte> Dos::MediaByte(char letter) const {
  auto it = drives_.find(letter == 0 ? current_ : Upper(letter));
  if (it == drives_.end()) return std::nullopt;
  return it->second.mediaByte;
}

std::uint32_t PackDosTime(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!::localtime_r(&t, &tm) || tm.tm_year < 80) return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00
  if (tm.tm_year > 207) return 0xFF9FBF7Du;                                       // 2107-12-31 23:59:58
  std::uint32_t date = static_cast<std::uint32_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  std::uint32_t time = static_cast<std::uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return date << 16 | time;
}

std::optional<std::string> DosName(std::string_view hostName) {
  auto parts = SplitName(hostName);
  if (!parts || parts->base.empty() || parts->base.size() > 8 || parts->ext.size() > 3) return std::nullopt;
  if (!AllNameChars(parts->base) || !AllNameChars(parts->ext)) return std::nullopt;
  std::string name = UpperCase(parts->base);
  if (!parts->ext.empty()) name += "." + UpperCase(parts->ext);
  return name;
}

bool IsPlainBaseName(std::string_view name) {
  return !name.empty() && name.size() <= 8 && AllNameChars(name);
}

bool MatchDosPattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  std::string p = FcbForm(pattern);
  std::string n = FcbForm(name);
  for (std::size_t i = 0; i < 11; ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

}  // namespace velta::platform
