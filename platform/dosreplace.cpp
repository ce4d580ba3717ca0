// The replacement of a file: Dos::Replace, and the replacement under way
// from OpenForReplace to Replace or EndReplace.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace velta::platform {

using namespace detail;

namespace {

namespace fs = std::filesystem;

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

int Dos::Replace(std::string_view from, std::string_view to, bool* folderFlushed) {
  const ForgetListingsAfter forget;
  if (folderFlushed) *folderFlushed = true;
  ResolvedPath source, target;
  if (ResolveDosPath(drives_, current_, to, false, target) == DosError::kNone && !target.name.empty() &&
      ResolveDosPath(drives_, current_, from, false, source) == DosError::kNone && !source.name.empty()) {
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
  if (int error = ResolveMoveNames(drives_, current_, from, to, source, target)) return error;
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
    if (int error = ResolveDosPath(drives_, current_, dosPath, false, r)) return error;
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
  const ForgetListingsAfter forget;
  ResolvedPath file, made;
  if (int error = ResolveDosPath(drives_, current_, dosPath, false, file)) return error;
  auto it = file.name.empty() ? replacing_.end() : replacing_.find(DosKey(file));
  if (it == replacing_.end()) return DosError::kAccessDenied;
  Replacement& rep = it->second;
  if (rep.newFd >= 0) return DosError::kFileExists;
  if (int error = ResolveDosPath(drives_, current_, newPath, false, made)) return error;
  if (made.letter != file.letter) return DosError::kNotSameDevice;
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
  if (auto stale = FindEntry(rep.writeDir, AsciiUpper(made.name))) {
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
  const ForgetListingsAfter forget;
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
  if (::close(written) != 0) return DosError::kWriteFault;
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
  if (ResolveDosPath(drives_, current_, dosPath, false, r) != DosError::kNone || r.name.empty()) return;
  auto it = replacing_.find(DosKey(r));
  if (it == replacing_.end()) return;
  Close(it->second);
  replacing_.erase(it);
}

}  // namespace velta::platform
