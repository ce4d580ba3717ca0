// What the parts of the DOS services share: the rules of DOS names, the
// resolution of DOS paths to host paths over a drive's folder and the
// user's folder laid over it, and the host file calls that answer DOS
// error codes.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/plaintext.h"

namespace velta::platform::detail {

// DOS names (dosname.cpp)
bool IsSeparator(char c);
// A requested name as DOS takes it: the base cut to 8 characters and the
// extension to 3, in the case given. nullopt for a name DOS refuses.
std::optional<std::string> TruncateRequested(std::string_view name);
bool HasWildcards(std::string_view s);
// The components of a DOS path, without the empty ones.
std::vector<std::string> SplitPath(std::string_view path);

// Host folders and DOS paths (dospath.cpp)
// An entry of a host directory that has a DOS name.
struct HostEntry {
  std::string dosName;
  std::string hostName;
};
// An entry of a host directory as the host lists it: its name and its type
// as the listing gives it (DT_DIR, DT_REG, DT_LNK …; DT_UNKNOWN where the
// file system does not say).
struct FolderEntry {
  std::string name;
  unsigned char type = 0;
};
// What a host directory holds.
struct FolderListing {
  bool whole = false;                // the whole directory was read
  std::vector<FolderEntry> entries;  // every entry but "." and "..", in the host's order
  // The entries DOS can see, one per DOS name (the smallest host name wins
  // when several fold to the same one), sorted by DOS name.
  std::vector<HostEntry> visible;
};
// The listing of a host directory (empty when it cannot be read). A
// listing is kept and given again while the directory is unchanged: the
// same folder (device and inode) with the same times of its last change,
// size and links, as stat gives them; every addition, removal or rename of
// an entry changes its times. A directory changed less than
// a settling time (3 s; none in the browser) before it is listed is listed again each time, as
// a change in the same tick of the file system's clock would leave its
// times as they were.
std::shared_ptr<const FolderListing> ListFolder(const std::string& hostDir);
// Drops every kept listing. Every operation that adds, removes or renames
// an entry calls it (ForgetListingsAfter), so that what this program
// changed is seen at once whatever the file system's clock.
void ForgetListings();
struct ForgetListingsAfter {
  ForgetListingsAfter() = default;
  ForgetListingsAfter(const ForgetListingsAfter&) = delete;
  ForgetListingsAfter& operator=(const ForgetListingsAfter&) = delete;
  ~ForgetListingsAfter() { ForgetListings(); }
};
// Sets how long a directory must have been left unchanged for its listing
// to be kept (tests); returns the time it replaces.
std::chrono::nanoseconds SetListingSettleTime(std::chrono::nanoseconds settle);
// How many times a host directory was read so far (tests).
std::uint64_t FolderReads();
// The host name of the entry of `hostDir` whose DOS name is `dosName`.
std::optional<std::string> FindEntry(const std::string& hostDir, std::string_view dosName);
std::string Join(const std::string& dir, std::string_view name);
bool IsDirectory(const std::string& hostPath);
// Whether the host path `path` lies below the folder `dir` (both with their
// links resolved).
bool IsBelow(const std::string& path, const std::string& dir);

// The result of resolving a DOS path: the drive, the DOS directory
// components and host directory that hold the last component, and the last
// component (empty when the path names a directory).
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

// Resolves `dosPath` on its drive (the current one unless it names one):
// in the drive's user folder first, then in its own folder unless hidden
// there; a missing entry is placed in the user folder, where it would be
// created. When `lastIsDir` is set every component is a directory. 0, or
// 3 when the directories are in neither folder, 15 for an unknown drive.
int ResolveDosPath(const std::map<char, Drive>& drives, char current, std::string_view dosPath, bool lastIsDir,
                   ResolvedPath& out);
// Resolves the two names of a rename or a replace: `from` an existing
// file, `to` a file name on the same drive. 0 or the DOS error code.
int ResolveMoveNames(const std::map<char, Drive>& drives, char current, std::string_view from, std::string_view to,
                     ResolvedPath& source, ResolvedPath& target);
// Finds the host directory of `out.dosDirs` below `root` and the host entry
// of `out.name`, case-insensitively.
int LocateOnHost(const std::string& root, ResolvedPath& out);
// The DOS path of a resolved entry below its drive's root, as Drive::hidden
// keeps it.
std::string HiddenKey(const ResolvedPath& r);
// "C:DIR\NAME.EXT": the DOS path of a resolved entry, the same for every
// spelling of it.
std::string DosKey(const ResolvedPath& r);
// The user folder's host directory for the DOS directories of `r` (which
// may not exist yet).
std::string UserDirectoryFor(const Drive& d, const ResolvedPath& r);
// Makes `r` name its file in the user folder of drive `d` before a write
// (creating the folders on the way); an entry of the drive's own folder
// keeps its host name there and shows again once written. False when the
// folders cannot be made. Every operation that creates or replaces a file
// calls it between ResolveDosPath and the write.
bool PlaceInUserFolder(Drive& d, ResolvedPath& r);
// The absolute, normal form of a drive's host folder.
std::string AbsoluteHostDir(const std::string& hostDir);

// Host file calls (dos.cpp)
// The DOS error code of a failing host call's errno.
int ErrnoToDos(int err);
// Waits until the contents of the open file `fd` are on the disk; 0 or 29.
int SyncFile(int fd);
// Whether another program holds the regular file `name` of the folder
// `dirFd` (AT_FDCWD: `name` is a path) locked as its temporary file or the
// new file of a replacement.
bool HeldElsewhere(int dirFd, const char* name);

}  // namespace velta::platform::detail
