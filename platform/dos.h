// DOS services over the host file system: drives mapped to directories,
// DOS file names (case-insensitive within a directory), find first / next,
// erase, rename, free space (function 36h), media byte (function 1Ch).
// Every failing call answers a DOS error code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace velta::platform {

namespace DosError {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInsufficientMemory = 8;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;
inline constexpr int kSharingViolation = 32;
inline constexpr int kFileExists = 80;
}  // namespace DosError

namespace DosAttr {
inline constexpr Byte kReadOnly = 0x01;
inline constexpr Byte kHidden = 0x02;
inline constexpr Byte kSystem = 0x04;
inline constexpr Byte kVolumeId = 0x08;
inline constexpr Byte kDirectory = 0x10;
inline constexpr Byte kArchive = 0x20;
inline constexpr Byte kAnyFile = 0x3F;
}  // namespace DosAttr

struct Drive {
  std::string hostDir;   // absolute host directory of the drive's root
  Byte mediaByte;        // F8h fixed disk, F0h floppy
  std::string currentDir;  // DOS path below the root, without leading "\", upper case
  // The user's folder laid over hostDir (empty: none). Its entries hide
  // those of hostDir of the same DOS path; everything written goes there;
  // hostDir is never written.
  std::string userDir;
  // DOS paths ("DIR\NAME.EXT", upper case) of hostDir's entries erased or
  // renamed away in this run: hostDir keeps them, the drive no longer shows them.
  std::set<std::string> hidden;
};

// What find first / find next report for one entry (the DOS search record's
// public part).
struct SearchRec {
  Byte attr = 0;
  std::uint32_t time = 0;  // packed DOS date (high word) and time (low word)
  std::uint32_t size = 0;
  std::string name;        // 8.3, upper case, at most 12 characters
  // The search in progress (private to Dos): host paths still to report,
  // and the shipped folder below a user's folder, whose files are written
  // through that folder and so never read-only.
  std::vector<std::string> pending;
  std::string shippedDir;
  Byte wantAttr = 0;
};

// Function 36h: free space of a drive.
struct DiskFree {
  Word sectorsPerCluster = 0;  // FFFFh: invalid drive
  Word freeClusters = 0;
  Word bytesPerSector = 0;
  Word totalClusters = 0;
};

// How long the opening of a file for its replacement waits while another
// program replaces it, in milliseconds.
inline constexpr int kReplaceWaitMs = 1000;

// The most any reader takes of a file unless it asks for less, in bytes.
inline constexpr std::size_t kLargestReadFile = 64u << 20;

// Reads the regular file at `hostPath` whole, at most `limit` bytes. Nothing
// else is opened for reading: a directory is 5, any other special file
// (device, FIFO, socket) 2, a longer file 8 (not enough memory), a failing
// read 30.
std::optional<std::vector<Byte>> ReadRegularFile(const std::string& hostPath, std::size_t limit, int& error);

class Dos {
 public:
  // C: is the data directory, a fixed disk, the current drive.
  explicit Dos(std::string dataDir);
  // Erases the temporary files still held.
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Maps A: or B: (floppies) or any other letter to a host directory.
  void MapDrive(char letter, std::string hostDir, Byte mediaByte = 0xF0);
  // Lays the user's folder `userDir` over a mapped drive: a file there hides
  // the drive's own of the same name, scans list the names of both once,
  // and whatever is created, replaced or renamed goes there (the folder and
  // its subfolders are made when first needed).
  void SetUserFolder(char letter, std::string userDir);
  bool HasDrive(char letter) const;

  char CurrentDrive() const { return current_; }
  int SetCurrentDrive(char letter);  // DOS error code
  // Current directory of a drive as DOS writes it, e.g. "C:\" or "C:\MAPS".
  std::string CurrentDirectory(char letter = 0) const;
  int ChangeDirectory(std::string_view path);

  // Resolves a DOS path (drive letter optional, "\" or "/" separators, "." and
  // "..", case-insensitive names) to a host path. For an existing entry the
  // host path of that entry; for a missing last component the directory's
  // host path joined with the name as given (so it can be created). Error 3
  // when a directory on the way is missing, 15 for an unknown drive.
  std::optional<std::string> Resolve(std::string_view dosPath, int& error) const;

  // Whole-file access for readers of binary files (pictures, fonts, drivers)
  // and text files: a regular file of at most `limit` bytes (see
  // ReadRegularFile for the codes).
  std::optional<std::vector<Byte>> ReadFile(std::string_view dosPath, int& error,
                                            std::size_t limit = kLargestReadFile) const;
  int WriteFile(std::string_view dosPath, const std::vector<Byte>& bytes);
  // Creates a new file only if no entry (file or link) of that name exists.
  int CreateNew(std::string_view dosPath, const std::vector<Byte>& bytes);
  // Creates an empty temporary file as CreateNew does and holds it open and
  // locked: reads and writes of its name go through that handle, never
  // through the name again (so a link planted in its place is never
  // followed), until Erase lets it go. Files still held when the program
  // ends are erased (EraseTemporaryFiles, and the destructor).
  int CreateTemporary(std::string_view dosPath);
  void EraseTemporaryFiles();
  // A file that another running program holds as its temporary file is
  // not erased (32).
  int Erase(std::string_view dosPath);
  int Rename(std::string_view from, std::string_view to);
  // Puts the file `from` in the place of the file `to` in one step, both on
  // the same drive: `from` is flushed to the disk, takes the name `to`
  // (replacing a file of that name, or making a new one), and the folder is
  // flushed, so that at every moment `to` is either the old file or the
  // new one, whole. When `from` is the new file of the replacement of `to`
  // under way (below), everything goes through the handles of that
  // replacement, which then ends. Errors: 2 `from` missing, 3 a folder on
  // the way missing, 5 access denied (either name is a folder, or the
  // folder cannot be written), 15 unknown drive, 17 not the same drive, 29
  // write fault (the flush of `from` failed), 32 (a replacement) `to` was
  // given to another file meanwhile. Once `from` has taken the name the
  // answer is 0: a failing flush of the folder then only clears
  // `*folderFlushed`.
  int Replace(std::string_view from, std::string_view to, bool* folderFlushed = nullptr);

  // The replacement of a file, which gives it new contents without ever
  // losing it: OpenForReplace holds the file open and locked, and
  // CreateReplacement makes the new file; the new contents are written to
  // the new file's name (WriteFile, through its handle); Replace(new file,
  // file) puts the new file in the file's place; EndReplace lets go of
  // whatever is still held.
  //
  // Opens the existing file `dosPath` for its replacement and locks it
  // (flock) against the replacements of other programs, waiting up to
  // kReplaceWaitMs while one is under way. Reads of its name go through that
  // handle until the replacement ends. A link is followed to its target,
  // which is the file replaced, in its own folder; with a user's folder a
  // shipped file, or a link into the shipped folder, is replaced by a file
  // of the user's folder instead. Errors: 2 missing or not a regular file,
  // 3, 5 a folder, 15; 32 while another program, or this one, replaces it.
  int OpenForReplace(std::string_view dosPath);
  // Makes the new file of the replacement of `dosPath` under the name of
  // `newPath` (in the same DOS folder), in the folder where `dosPath` is
  // replaced, exclusively, so that an entry of that name is never followed
  // or written through. A file of that name left by a replacement that did
  // not end (a regular file with no other name, held by no other program) is
  // removed first; any other entry answers 80, one held by another program
  // 32. The new file is held open and locked: writes of its name go through
  // that handle. Errors also: 5 no replacement of `dosPath` open, or
  // `newPath` in another folder or the same name; 17 another drive.
  int CreateReplacement(std::string_view newPath, std::string_view dosPath);
  // Ends the replacement of `dosPath`: its handles are closed, and a new
  // file that has not taken the file's place stays as it was written.
  void EndReplace(std::string_view dosPath);
  // The flush of a folder's entries to the disk (fsync of its handle: 0,
  // or -1 with errno); a test puts a failing one in its place.
  void SetFolderSync(int (*sync)(int fd)) { folderSync_ = sync; }

  // Find first / find next. The pattern may hold a drive and directory and
  // wildcards "*" and "?" in the name; names are matched DOS-style (8.3,
  // case-insensitive). Entries whose attributes are not in `attr` (beyond
  // the read-only and archive bits) are skipped.
  int FindFirst(std::string_view pattern, Byte attr, SearchRec& rec) const;
  int FindNext(SearchRec& rec) const;

  // Function 36h for drive letter (0: current); function 1Ch's media byte.
  DiskFree GetDiskFree(char letter) const;
  std::optional<Byte> MediaByte(char letter) const;

  // DOS version: major in the low byte, minor in the high byte (5.0 → 0005h).
  Word Version() const { return 0x0005; }

 private:
  // A temporary file held open: its handle and the entry it was made as.
  struct HeldFile {
    int fd = -1;
    std::uint64_t device = 0, inode = 0;
  };
  // Erases the held file of `hostPath` (when its name still is that file)
  // and closes it.
  void LetGo(const std::string& hostPath, bool erase);

  // A replacement under way (OpenForReplace … Replace or EndReplace).
  struct Replacement {
    int fileFd = -1;        // the file replaced, open for reading and locked
    int dirFd = -1;         // the folder where the new file is made
    int newFd = -1;         // the new file, open and locked
    std::string writeDir;   // that folder's host path
    std::string writeName;  // the host name that the new file takes there
    std::string newName;    // the new file's host name there
    std::string newKey;     // the new file's DOS path (see DosKey)
    unsigned mode = 0;      // the file's permission bits
    bool keepsMode = false; // the new file takes them (not for a shipped file)
    bool wasThere = false;  // writeName named an entry when the file was opened…
    std::uint64_t device = 0, inode = 0;  // …this one
    std::uint64_t newDevice = 0, newInode = 0;
  };
  const Replacement* ReplacementOf(const std::string& key, bool newFile) const;
  void Close(Replacement& r);
  // Puts the new file of `r` in the place of the file; 0 or the DOS error.
  int CommitReplacement(Replacement& r, const std::string& newDosKey, bool* folderFlushed);
  // Flushes the open folder `fd` to the disk; false when that failed.
  bool FlushFolder(int fd) const;

  std::map<char, Drive> drives_;
  char current_ = 'C';
  std::map<std::string, HeldFile> held_;  // by host path
  std::map<std::string, Replacement> replacing_;  // by the file's DOS path
  int (*folderSync_)(int fd) = nullptr;  // none: fsync
};

// Packs a host time into the DOS date/time format.
std::uint32_t PackDosTime(std::int64_t unixSeconds);
// The DOS 8.3 upper-case form of a host file name, or nullopt when it has
// none (too long, several dots, characters DOS refuses).
std::optional<std::string> DosName(std::string_view hostName);
// DOS wildcard match of an 8.3 name against a pattern ("*.FAK", "$VYR*.TMP").
bool MatchDosPattern(std::string_view pattern, std::string_view name);
// Whether `name` is a base name and nothing else: 1 to 8 letters, digits or
// the punctuation DOS allows in a name, so no drive, directory, dot,
// extension or wildcard.
bool IsPlainBaseName(std::string_view name);

}  // namespace velta::platform
