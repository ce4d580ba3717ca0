// Drives and DOS paths: a DOS path resolved to its host path over the
// drive's folder and the user's folder laid over it.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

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

}  // namespace

namespace detail {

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
  // An entry of exactly the DOS name is the one the listing would give:
  // every other host name of that DOS name differs from it only in the
  // case of its letters (or in a trailing dot), and sorts after it. A look
  // at that one name spares listing the folder, which the browser's file
  // system makes slow for a folder of hundreds of files.
  if (!hostDir.empty() && DosName(dosName) == dosName) {
    struct stat st;
    if (::lstat(Join(hostDir, dosName).c_str(), &st) == 0) return std::string(dosName);
  }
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
