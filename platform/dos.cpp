/*
 * Carries out DOS file calls on host directories and turns failing host calls into DOS error
 * codes. A call on a path first resolves it to a ResolvedPath. Reads and writes then prefer a
 * handle already open for that name (a replacement in replacing_, a temporary file in held_) over
 * opening the host path again. On a drive with a user folder, a new file goes through
 * PlaceInUserFolder before it is written, and the drive's own files are only marked in
 * Drive::hidden, not removed. Searches keep their progress in the caller's SearchRec, so FindFirst
 * must fill it before FindNext is used.
 */
#include "platform/dos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/dos_internal.h"

namespace velta::platform {

using namespace detail;

namespace {

namespace fs = std::filesystem;

// Loops because write may accept only part of the data; a signal just repeats the call. A result
// of 0 counts as a fault, since the loop would otherwise never advance.
int WriteAll(int fd, const std::vector<Byte>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return DosError::kWriteFault;
    done += static_cast<std::size_t>(n);
  }
  return DosError::kNone;
}

// Replaces the contents of an open file with `bytes`.
int RewriteThrough(int fd, const std::vector<Byte>& bytes) {
  // Both steps are needed: truncating does not move the handle's offset, so without the seek a
  // second write would start where the last one ended and leave a gap of zeros before it.
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return DosError::kWriteFault;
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
  // Refuses an oversized file before any memory is reserved for it.
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    error = DosError::kInsufficientMemory;
    return std::nullopt;
  }
  // The size is only a hint (files of /proc report 0): read to the end,
  // one byte past the limit at most.
  std::vector<Byte> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  for (;;) {
    // A full buffer does not prove the end of the file, so it grows and reads again until pread
    // answers 0. With a 100-byte file and a limit of 100, the buffer grows to 101 bytes; a read of
    // 0 ends the loop with 100 bytes, while one more byte makes done 101 and answers 8.
    if (done == bytes.size()) {
      if (done > limit) {
        error = DosError::kInsufficientMemory;
        return std::nullopt;
      }
      bytes.resize(std::min(limit + 1, std::max<std::size_t>(done * 2, 4096)));
    }
    // pread takes its own position and leaves the handle's offset alone, so a handle kept open can
    // be read from the start again and again.
    ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = DosError::kReadFault;
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Cuts off the unused tail of the last growth.
  bytes.resize(done);
  error = DosError::kNone;
  return bytes;
}

// The caller's flags decide what happens to an existing file: O_TRUNC empties it, O_EXCL refuses
// it. The file stays behind, possibly incomplete, when a write fails.
int WriteNewContents(const std::string& hostPath, int flags, const std::vector<Byte>& bytes) {
  int fd = ::open(hostPath.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
  if (fd < 0) return ErrnoToDos(errno);
  int error = WriteAll(fd, bytes);
  // Some file systems report a failed write only at close, so its result counts too, but it does
  // not replace an earlier error.
  if (::close(fd) != 0 && error == DosError::kNone) error = DosError::kWriteFault;
  return error;
}

// Renames without ever replacing an existing entry (DOS refuses with 5).
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return DosError::kNone;
  }
  // Mapped here because ErrnoToDos would turn EEXIST into 80, the code for creating a file, not 5.
  if (errno == EEXIST) return DosError::kAccessDenied;
  // EINVAL and ENOSYS mean that the file system or the kernel lacks the flag; only these go on to
  // the check below.
  if (errno != EINVAL && errno != ENOSYS) return ErrnoToDos(errno);
#endif
  // Where the file system cannot refuse a replacement itself.
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as an existing entry.
  if (::lstat(to.c_str(), &st) == 0) return DosError::kAccessDenied;
  return std::rename(from.c_str(), to.c_str()) == 0 ? DosError::kNone : ErrnoToDos(errno);
}

// Read-only means that the owner's write bit is off or that this process may not write. The mode
// is tested as well because access can succeed for a privileged user on a file whose write bits
// are all off.
Byte AttributesOf(const std::string& hostPath, const struct stat& st) {
  Byte attr = S_ISDIR(st.st_mode) ? DosAttr::kDirectory : DosAttr::kArchive;
  if ((st.st_mode & S_IWUSR) == 0 || ::access(hostPath.c_str(), W_OK) != 0) attr |= DosAttr::kReadOnly;
  return attr;
}

// Whether an entry with these attributes is reported for a search with
// `want`: hidden, system and directory entries only when asked for.
bool AttributesWanted(Byte attr, Byte want) {
  // Read-only and archive are masked out and so never exclude an entry. A directory (10h) with
  // want 0 leaves 10h and is skipped; with want 10h nothing is left and it is reported. A plain
  // file (20h) passes with any want.
  Byte special = attr & (DosAttr::kHidden | DosAttr::kSystem | DosAttr::kDirectory);
  return (special & ~want) == 0;
}

}  // namespace

namespace detail {

// ENOENT becomes 3, not 2, because it cannot tell a missing folder from a missing file. Callers
// that know the folder exists test for ENOENT themselves and answer 2.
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
      return DosError::kNotSameDevice;
    default:
      return DosError::kAccessDenied;
  }
}

int SyncFile(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return DosError::kWriteFault;
  }
  return DosError::kNone;
}

// Tries to take the lock on a handle of its own and gives it back by closing. flock locks belong
// to the opening, not the process, so a file this program holds through another handle also
// answers true; callers must deal with their own held files first. A file that cannot be opened,
// or a link, answers false.
bool HeldElsewhere(int dirFd, const char* name) {
  int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

}  // namespace detail

std::optional<std::vector<Byte>> ReadRegularFile(const std::string& hostPath, std::size_t limit, int& error) {
  // Not blocking: a FIFO opens at once and is then refused.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // A missing file or a loop of links is 2 here, where ErrnoToDos would give 3 and 5.
    error = errno == ENOENT || errno == ELOOP ? DosError::kFileNotFound : ErrnoToDos(errno);
    return std::nullopt;
  }
  struct stat st;
  std::optional<std::vector<Byte>> bytes;
  // The type is checked on the open handle, not the path, so the file checked is the file read.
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
  // The handles are plain integers that no member's destructor would close.
  for (auto& [key, r] : replacing_) Close(r);
  EraseTemporaryFiles();
}

std::optional<std::vector<Byte>> Dos::ReadFile(std::string_view dosPath, int& error, std::size_t limit) const {
  ResolvedPath r;
  error = ResolveDosPath(drives_, current_, dosPath, false, r);
  if (error) return std::nullopt;
  // Looked up before the entry is tested, so the file being replaced is read through its locked
  // handle whatever its name shows at that moment.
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
  // Declared first so that it is destroyed last: the kept listings are dropped after the change,
  // on every return.
  const ForgetListingsAfter forget;
  ResolvedPath r;
  if (int error = ResolveDosPath(drives_, current_, dosPath, false, r)) return error;
  if (r.name.empty()) return DosError::kAccessDenied;
  // A name that is the new file of a replacement is written through that replacement's handle,
  // which keeps its lock; opening the name again could reach another file.
  if (const Replacement* rep = ReplacementOf(DosKey(r), true)) return RewriteThrough(rep->newFd, bytes);
  if (r.entry && IsDirectory(r.HostPath())) return DosError::kAccessDenied;
  if (auto held = held_.find(r.HostPath()); held != held_.end()) return RewriteThrough(held->second.fd, bytes);
  // Must come after the lookups above and before HostPath is used for the write, because it may
  // move r from the drive's own folder to the user folder.
  if (!PlaceInUserFolder(drives_.at(r.letter), r)) return DosError::kAccessDenied;
  return WriteNewContents(r.HostPath(), O_CREAT | O_TRUNC, bytes);
}

int Dos::CreateNew(std::string_view dosPath, const std::vector<Byte>& bytes) {
  const ForgetListingsAfter forget;
  ResolvedPath r;
  if (int error = ResolveDosPath(drives_, current_, dosPath, false, r)) return error;
  if (r.name.empty()) return DosError::kAccessDenied;
  // Needed besides O_EXCL below: the entry may lie in the drive's own folder, which an exclusive
  // create in the user folder does not see. O_EXCL in turn catches an entry made since the path
  // was resolved; both answer 80.
  if (r.entry) return DosError::kFileExists;
  if (!PlaceInUserFolder(drives_.at(r.letter), r)) return DosError::kAccessDenied;
  return WriteNewContents(r.HostPath(), O_CREAT | O_EXCL | O_NOFOLLOW, bytes);
}

int Dos::CreateTemporary(std::string_view dosPath) {
  const ForgetListingsAfter forget;
  ResolvedPath r;
  if (int error = ResolveDosPath(drives_, current_, dosPath, false, r)) return error;
  if (r.name.empty()) return DosError::kAccessDenied;
  if (r.entry) return DosError::kFileExists;
  if (!PlaceInUserFolder(drives_.at(r.letter), r)) return DosError::kAccessDenied;
  const std::string path = r.HostPath();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return ErrnoToDos(errno);
  struct stat st;
  // The lock is what HeldElsewhere finds in other programs. Without it or the file's identity the
  // file could not be held, so it is removed again.
  if (::fstat(fd, &st) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return DosError::kAccessDenied;
  }
  // Device and inode let LetGo tell later whether the name still belongs to this file.
  held_[path] = HeldFile{fd, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return DosError::kNone;
}

void Dos::LetGo(const std::string& hostPath, bool erase) {
  const ForgetListingsAfter forget;
  auto it = held_.find(hostPath);
  if (it == held_.end()) return;
  struct stat st;
  // Unlinks only when the name still leads to the held file, so a file put in its place survives.
  // The comparison is reliable because the open handle keeps the inode from being reused; the
  // close therefore comes after it.
  if (erase && ::lstat(hostPath.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == it->second.device &&
      static_cast<std::uint64_t>(st.st_ino) == it->second.inode) {
    ::unlink(hostPath.c_str());
  }
  ::close(it->second.fd);
  // Comes last because hostPath may be a reference to this entry's own key, as in
  // EraseTemporaryFiles.
  held_.erase(it);
}

void Dos::EraseTemporaryFiles() {
  while (!held_.empty()) LetGo(held_.begin()->first, true);
}

// With a user folder, erasing a name takes the user's file away and hides
// the drive's own file of that name for the rest of the run.
int Dos::Erase(std::string_view dosPath) {
  const ForgetListingsAfter forget;
  ResolvedPath r;
  if (int error = ResolveDosPath(drives_, current_, dosPath, false, r)) return error;
  if (r.name.empty()) return DosError::kAccessDenied;
  if (!r.entry) return DosError::kFileNotFound;
  std::string path = r.HostPath();
  // Comes before the HeldElsewhere test, which would see this program's own lock and answer 32.
  if (held_.count(path)) {
    LetGo(path, true);
    return DosError::kNone;
  }
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return DosError::kFileNotFound;
  if (S_ISDIR(st.st_mode)) return DosError::kAccessDenied;
  if (S_ISREG(st.st_mode) && HeldElsewhere(AT_FDCWD, path.c_str())) return DosError::kSharingViolation;
  Drive& drive = drives_.at(r.letter);
  // The file lies in the drive's own folder, which is not written: recording its DOS path is the
  // whole erasure.
  if (!drive.userDir.empty() && !r.inUserFolder) {
    drive.hidden.insert(HiddenKey(r));
    return DosError::kNone;
  }
  if (::unlink(path.c_str()) != 0) return errno == ENOENT ? DosError::kFileNotFound : DosError::kAccessDenied;
  // Without this, the drive's own file of the same name would reappear once the user's file is
  // gone.
  if (!drive.userDir.empty()) drive.hidden.insert(HiddenKey(r));
  return DosError::kNone;
}

// With a user folder, the renamed file lands there: a file of the drive's
// own folder is copied and its old name hidden for the rest of the run.
int Dos::Rename(std::string_view from, std::string_view to) {
  const ForgetListingsAfter forget;
  ResolvedPath source, target;
  if (int error = ResolveMoveNames(drives_, current_, from, to, source, target)) return error;
  if (target.entry) return DosError::kAccessDenied;
  Drive& drive = drives_.at(source.letter);
  const bool layered = !drive.userDir.empty();
  // Folders are refused on a layered drive because the move may be a copy, which handles one file
  // only.
  if (layered && (IsDirectory(source.HostPath()) || !PlaceInUserFolder(drive, target)))
    return DosError::kAccessDenied;
  int error = DosError::kNone;
  if (!layered || source.inUserFolder) {
    error = RenameNoReplace(source.HostPath(), target.HostPath());
    // A renamed temporary file is an ordinary file from now on.
    if (error == DosError::kNone) LetGo(source.HostPath(), false);
  } else if (auto bytes = ReadFile(from, error)) {
    // ReadFile uses its default limit, so a larger file fails with 8 and nothing is created.
    // O_EXCL keeps the copy from overwriting an entry.
    error = WriteNewContents(target.HostPath(), O_CREAT | O_EXCL | O_NOFOLLOW, *bytes);
  }
  // Hidden only after success, so a failed rename leaves the old name visible.
  if (layered && error == DosError::kNone) drive.hidden.insert(HiddenKey(source));
  return error;
}

int Dos::FindFirst(std::string_view pattern, Byte attr, SearchRec& rec) const {
  std::size_t split = pattern.find_last_of("\\/");
  // Without a separator the colon ends the directory part: "C:*.TXT" splits into "C:" and "*.TXT",
  // while "MAPS\*.DAT" splits into "MAPS\" and "*.DAT".
  if (split == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') split = 1;
  std::string_view dirPart = split == std::string_view::npos ? std::string_view() : pattern.substr(0, split + 1);
  std::string_view namePattern = split == std::string_view::npos ? pattern : pattern.substr(split + 1);

  ResolvedPath dir;
  std::string dirPath(dirPart);
  if (dirPath.empty()) dirPath = ".";
  if (int error = ResolveDosPath(drives_, current_, dirPath, true, dir)) return error;

  // The directory's entries in the user folder and in the drive's own
  // folder, a user's entry hiding the drive's own of the same name.
  const Drive& drive = drives_.at(dir.letter);
  std::map<std::string, std::string> found;  // DOS name → host path
  rec.shippedDir.clear();
  auto list = [&](const std::string& root, bool ownFolder) {
    ResolvedPath layer = dir;
    // A folder may exist in only one of the two layers; the missing one simply adds nothing.
    if (LocateOnHost(root, layer) != DosError::kNone) return;
    if (ownFolder && !drive.userDir.empty()) rec.shippedDir = layer.hostDir;
    const std::shared_ptr<const FolderListing> listing = ListFolder(layer.hostDir);
    for (const HostEntry& e : listing->visible) {
      if (!MatchDosPattern(namePattern, e.dosName)) continue;
      layer.name = e.dosName;
      if (ownFolder && drive.hidden.count(HiddenKey(layer))) continue;
      // emplace keeps the first entry of a name, so the user folder must be listed before the
      // drive's own.
      found.emplace(e.dosName, Join(layer.hostDir, e.hostName));
    }
  };
  rec.wantAttr = attr;
  rec.pending.clear();
  // A pattern that ends in a separator has no name part and finds nothing, so FindNext answers 18.
  if (!namePattern.empty()) {
    if (!drive.userDir.empty()) list(drive.userDir, false);
    list(drive.hostDir, true);
  }
  // Stored in reverse because FindNext takes from the back: names A, B, C are pushed as C, B, A
  // and reported in ascending order.
  for (auto it = found.rbegin(); it != found.rend(); ++it) rec.pending.push_back(it->second);
  return FindNext(rec);
}

int Dos::FindNext(SearchRec& rec) const {
  while (!rec.pending.empty()) {
    std::string path = std::move(rec.pending.back());
    rec.pending.pop_back();
    std::string hostName = fs::path(path).filename().string();
    struct stat st;
    // Entries are examined only when reported, so one that has vanished since FindFirst is
    // skipped.
    if (::stat(path.c_str(), &st) != 0) continue;
    Byte attr = AttributesOf(path, st);
    if (!rec.shippedDir.empty() && fs::path(path).parent_path() == fs::path(rec.shippedDir)) {
      attr &= static_cast<Byte>(~DosAttr::kReadOnly);
    }
    if (!AttributesWanted(attr, rec.wantAttr)) continue;
    rec.attr = attr;
    // Sizes that do not fit 32 bits are capped: a file of 5 GiB reports FFFFFFFFh.
    rec.size = S_ISDIR(st.st_mode) ? 0
                                   : static_cast<std::uint32_t>(std::min<std::uint64_t>(st.st_size, 0xFFFFFFFFu));
    rec.time = PackDosTime(st.st_mtime);
    // Has a value because pending holds only entries from a listing's visible part, which all have
    // a DOS name.
    rec.name = *DosName(hostName);
    return DosError::kNone;
  }
  return DosError::kNoMoreFiles;
}

DiskFree Dos::GetDiskFree(char letter) const {
  DiskFree free;
  // Set in advance, so both an unknown drive and a failing statvfs answer FFFFh with the other
  // counts 0.
  free.sectorsPerCluster = 0xFFFF;
  auto it = drives_.find(letter == 0 ? current_ : AsciiUpper(letter));
  if (it == drives_.end()) return free;
  // Files are written to the user folder when there is one (or to the
  // nearest folder above it while it is not made yet).
  std::string where = it->second.hostDir;
  for (fs::path p = it->second.userDir; !p.empty(); p = p.parent_path()) {
    if (IsDirectory(p.string())) {
      where = p.string();
      break;
    }
    // The root is its own parent, so without this test the climb would not end there.
    if (p == p.parent_path()) break;
  }
  struct statvfs vfs;
  if (::statvfs(where.c_str(), &vfs) != 0) return free;

  // Clusters of the host's block size, made larger (up to 64 sectors, as
  // DOS would) until the counts fit 16 bits; larger disks report 0FFFFh.
  constexpr std::uint64_t kSector = 512;
  std::uint64_t blockSize = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // The lower bound of 1 keeps the division below valid for blocks smaller than a sector. A disk
  // of 262144 blocks of 4096 bytes (1 GiB) starts at 8 sectors and 262144 clusters; doubling gives
  // 131072, then 65536, still one too many, then 32768 at 64 sectors.
  std::uint64_t sectorsPerCluster = std::clamp<std::uint64_t>(blockSize / kSector, 1, 64);
  auto clusters = [&](std::uint64_t blocks) { return blocks * blockSize / (sectorsPerCluster * kSector); };
  while (clusters(vfs.f_blocks) > 0xFFFF && sectorsPerCluster * 2 <= 64) sectorsPerCluster *= 2;
  std::uint64_t total = clusters(vfs.f_blocks);
  std::uint64_t available = clusters(vfs.f_bavail);
  free.sectorsPerCluster = static_cast<Word>(sectorsPerCluster);
  free.bytesPerSector = static_cast<Word>(kSector);
  free.totalClusters = static_cast<Word>(std::min<std::uint64_t>(total, 0xFFFF));
  // Capped by the reported total, so that free space never exceeds the size of the disk.
  free.freeClusters = static_cast<Word>(std::min<std::uint64_t>(available, free.totalClusters));
  return free;
}

// Letter 0 means the current drive; a letter with no mapping gives nullopt.
std::optional<Byte> Dos::MediaByte(char letter) const {
  auto it = drives_.find(letter == 0 ? current_ : AsciiUpper(letter));
  if (it == drives_.end()) return std::nullopt;
  return it->second.mediaByte;
}

}  // namespace velta::platform
