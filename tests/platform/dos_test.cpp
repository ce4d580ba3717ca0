/*
 * Checks the DOS file services that run on top of host folders: 8.3 names and patterns, searches,
 * reads, writes, replacements, drives and the error codes they answer. Each fixture test gets a
 * fresh temporary folder and a Dos object that serves it as drive C:. The tests change files
 * through one of these two and look at the result through the other. Other programs are played by
 * direct host calls or by a second Dos on the same folder. UserFolderTest lays a second, writable
 * folder over the first and compares the first with its starting contents after each test.
 */
#include "platform/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <functional>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/dos_internal.h"
#include "platform/textfile.h"

#include "tests/platform/temp_dir.h"

namespace velta::platform {
namespace {

using velta::testing::TempDir;

TEST(DosName, HostNamesToTheirUpperCase83Form) {
  // An empty `dos` means that the host name has no 8.3 form. A lone trailing dot is dropped, so
  // "NAME." becomes "NAME", while a second dot, a space, a wildcard, a non-ASCII letter, a leading
  // dot or a part longer than 8 or 3 characters leaves the file without a DOS name.
  struct Case {
    const char* host;
    std::optional<std::string> dos;
  } cases[] = {
      {"europa.fak", "EUROPA.FAK"}, {"README", "README"},     {"Pil.Pcc", "PIL.PCC"},
      {"$VYR12.Tmp", "$VYR12.TMP"}, {"NAME.", "NAME"},        {"12345678.123", "12345678.123"},
      {"LongFileName.txt", {}},     {"NAME.HTML", {}},         {"two.dots.txt", {}},
      {".hidden", {}},              {"with space", {}},        {"карта.kar", {}},
      {"a*b", {}},                  {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(DosName(c.host), c.dos);
  }
}

TEST(DosName, WildcardPatternsMatchAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.FAK", "EUROPA.FAK", true},   {"*.FAK", "EUROPA.KAR", false},  {"*.fak", "AFRIKA.FAK", true},
      {"$VYR*.TMP", "$VYR12.TMP", true}, {"$VYR*.Tmp", "$VYR1.TMP", true}, {"$VYR*.TMP", "VYR1.TMP", false},
      {"*.*", "README", true},         {"*", "README", true},           {"*", "A.TXT", false},
      {"?.TXT", "A.TXT", true},        {"??.TXT", "A.TXT", true},       {"?.TXT", "AB.TXT", false},
      {"EUROPA.FAK", "EUROPA.FAK", true}, {"EUROPA", "EUROPA.FAK", false}, {"", "A", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(MatchDosPattern(c.pattern, c.name), c.match);
  }
}

TEST(DosName, PackedTimeIsLocalDateAndTime) {
  std::tm tm{};
  // struct tm counts years from 1900 and months from 0, so this is 3 February 2001. The -1 in
  // tm_isdst lets mktime work out summer time itself.
  tm.tm_year = 2001 - 1900, tm.tm_mon = 1, tm.tm_mday = 3;
  tm.tm_hour = 4, tm.tm_min = 5, tm.tm_sec = 7, tm.tm_isdst = -1;
  std::uint32_t packed = PackDosTime(std::mktime(&tm));
  // The high word holds the date as years since 1980, month and day: 2001 gives 21, then 2 and 3.
  EXPECT_EQ(packed >> 16, (21u << 9) | (2u << 5) | 3u);
  // The low word holds hour, minute and seconds in steps of two, so 7 seconds are packed as 3 and
  // the odd second is lost.
  EXPECT_EQ(packed & 0xFFFF, (4u << 11) | (5u << 5) | 3u);
  EXPECT_EQ(PackDosTime(0) >> 16, (0u << 9) | (1u << 5) | 1u);  // before 1980: its first day
}

// A data directory as the programs see it, with names in several cases and
// entries that DOS cannot see.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The contents are short but of known length, since other tests rely on it: "europe" is 6
    // bytes and "africa!" is 7.
    root.Write("EUROPA.FAK", "europe");
    root.Write("afrika.fak", "africa!");
    root.Write("Asien.Fak", "");
    root.Write("$VYR1.Tmp", "");
    // Written before $VYR3.Tmp on purpose of order: a listing in the order of creation would
    // differ from the sorted one the searches expect.
    root.Write("$VYR7.Tmp", "");
    root.Write("$VYR3.Tmp", "");
    root.Write("maps/World.kar", "world");
    // This file and the next two have no 8.3 form, so no search may list them and no path may
    // reach them.
    root.Write("LongFileName.txt", "");
    root.Write("two.dots.txt", "");
    root.Write(".hidden", "");
  }

  // Collects the names of a whole search. The loop ends at the first code other than 0, whether it
  // comes from FindFirst or a later FindNext, and that code goes to `endCode`: a bad path and a
  // search that ran out both give a short list, and the code alone tells them apart.
  std::vector<std::string> Find(std::string_view pattern, Byte attr, int* endCode = nullptr) {
    std::vector<std::string> names;
    SearchRec rec;
    int code = dos.FindFirst(pattern, attr, rec);
    for (; code == 0; code = dos.FindNext(rec)) names.push_back(rec.name);
    if (endCode) *endCode = code;
    return names;
  }

  // Must stay declared before `dos`: members are built in this order and destroyed in reverse, so
  // the folder is there when `dos` takes its path and still there when `dos` ends and erases the
  // temporary files it holds.
  TempDir root;
  Dos dos{root.path()};
};

TEST_F(DosTest, FindFirstAndNextListMatchesSortedAndEndWith18) {
  using Names = std::vector<std::string>;
  // Attribute 0 lists plain files, and kDirectory adds folders to them instead of listing folders
  // alone, hence MAPS among the files. A path in the pattern steers the search but is not part of
  // the names found: "maps\*.kar" gives WORLD.KAR. "$" sorts before the letters.
  struct Case {
    const char* pattern;
    Byte attr;
    Names names;
  } cases[] = {
      {"*.FAK", DosAttr::kAnyFile, {"AFRIKA.FAK", "ASIEN.FAK", "EUROPA.FAK"}},
      {"$VYR*.TMP", DosAttr::kAnyFile, {"$VYR1.TMP", "$VYR3.TMP", "$VYR7.TMP"}},
      {"*.*", 0, {"$VYR1.TMP", "$VYR3.TMP", "$VYR7.TMP", "AFRIKA.FAK", "ASIEN.FAK", "EUROPA.FAK"}},
      {"*.*", DosAttr::kDirectory, {"$VYR1.TMP", "$VYR3.TMP", "$VYR7.TMP", "AFRIKA.FAK", "ASIEN.FAK",
                                    "EUROPA.FAK", "MAPS"}},
      {"maps\\*.kar", DosAttr::kAnyFile, {"WORLD.KAR"}},
      {"C:/MAPS/*.*", DosAttr::kAnyFile, {"WORLD.KAR"}},
      {"C:\\", DosAttr::kAnyFile, {}},
      {"*.XYZ", DosAttr::kAnyFile, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    int end = -1;
    EXPECT_EQ(Find(c.pattern, c.attr, &end), c.names);
    // A search without a single match ends with the same code as one that ran through its matches.
    EXPECT_EQ(end, DosError::kNoMoreFiles);
  }
}

TEST_F(DosTest, FindReportsSizeAttributesAndTime) {
  std::tm tm{};
  tm.tm_year = 1995 - 1900, tm.tm_mon = 5, tm.tm_mday = 17, tm.tm_hour = 13, tm.tm_isdst = -1;
  // Both access and modification time are set; the search record is expected to carry the
  // modification time.
  utimbuf times{std::mktime(&tm), std::mktime(&tm)};
  ASSERT_EQ(::utime((root / "afrika.fak").c_str(), &times), 0);
  ::chmod((root / "EUROPA.FAK").c_str(), 0444);

  SearchRec rec;
  ASSERT_EQ(dos.FindFirst("AFRIKA.FAK", DosAttr::kAnyFile, rec), 0);
  EXPECT_EQ(rec.size, 7u);
  EXPECT_EQ(rec.attr, DosAttr::kArchive);
  EXPECT_EQ(rec.time, PackDosTime(std::mktime(&tm)));
  ASSERT_EQ(dos.FindFirst("EUROPA.FAK", DosAttr::kAnyFile, rec), 0);
  // Read-only comes from the host's mode bits: 0444 leaves no write permission, so the bit joins
  // the archive bit that plain files carry. A folder has the directory bit alone.
  EXPECT_EQ(rec.attr, DosAttr::kArchive | DosAttr::kReadOnly);
  ASSERT_EQ(dos.FindFirst("MAPS", DosAttr::kDirectory, rec), 0);
  EXPECT_EQ(rec.attr, DosAttr::kDirectory);
}

// A missing folder and an unmapped drive must be told apart from a search that merely finds
// nothing, which would end with kNoMoreFiles.
TEST_F(DosTest, BadSearchPathsAnswerTheirCodes) {
  int end = -1;
  EXPECT_TRUE(Find("NOPE\\*.*", DosAttr::kAnyFile, &end).empty());
  EXPECT_EQ(end, DosError::kPathNotFound);
  EXPECT_TRUE(Find("Q:*.*", DosAttr::kAnyFile, &end).empty());
  EXPECT_EQ(end, DosError::kInvalidDrive);
}

TEST_F(DosTest, OpeningIsCaseInsensitiveAlongThePath) {
  // The paths mix both separators, a drive letter, a leading slash for the drive's root, and "."
  // and ".." steps. All lead to maps/World.kar, though none spells it as the host does.
  for (const char* path : {"maps\\world.kar", "C:\\MAPS\\WORLD.KAR", "/Maps/World.Kar", "maps\\..\\maps\\.\\world.kar"}) {
    SCOPED_TRACE(path);
    // Starting at -1 means that a call which left the code alone would not pass for a success.
    int error = -1;
    auto bytes = dos.ReadFile(path, error);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "world");
  }
  int error = -1;
  EXPECT_EQ(dos.Resolve("europa.fak", error), root / "EUROPA.FAK");
  // For a file that is not there, the folder part still takes its host spelling and the last part
  // stays as asked, which is the name a write would create.
  EXPECT_EQ(dos.Resolve("maps\\new.kar", error), root / "maps/new.kar");
}

// Of several host names of one DOS name the first in byte order is the
// file, whether the DOS name itself is one of them or not.
TEST(DosNames, OfHostNamesDifferingInCaseTheFirstInOrderIsTaken) {
  // Byte order puts capitals before small letters and a name before its own extension by a dot:
  // TWINS.FAK, Twins.Fak, twins.fak, and NAME before NAME. before name. In the second and fourth
  // cases the asked spelling does not exist on the host, and the first in order is still taken.
  // The host's file system must tell case apart for these files to coexist.
  struct Case {
    std::vector<const char*> hostNames;
    const char* asked;
    const char* taken;
  } cases[] = {
      {{"twins.fak", "TWINS.FAK", "Twins.Fak"}, "twins.fak", "TWINS.FAK"},
      {{"twins.fak", "Twins.Fak"}, "TWINS.FAK", "Twins.Fak"},
      {{"NAME.", "NAME"}, "name", "NAME"},
      {{"NAME.", "name"}, "NAME", "NAME."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    TempDir root;
    // Each file contains its own host name, so the contents read back tell which of them was
    // opened.
    for (const char* name : c.hostNames) root.Write(name, name);
    Dos dos{root.path()};
    int error = -1;
    EXPECT_EQ(dos.Resolve(c.asked, error), root / c.taken);
    auto bytes = dos.ReadFile(c.asked, error);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.taken);
  }
}

// Gives the folder `dir` a last change long past, as an installed
// program's folders have: a listing of it is kept from now on, and every
// change in it shows in its times.
void LeaveUnchangedSinceLongAgo(const std::string& dir) {
  // The first entry is the access time, the second the modification time.
  const timespec old[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
  // ASSERT_EQ returns from this helper alone; after a failure here the calling test goes on,
  // already marked as failed.
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), old, 0), 0) << dir;
}

// Every name of drive C:'s current folder, as a scan reports them.
std::vector<std::string> Scan(const Dos& dos) {
  std::vector<std::string> names;
  SearchRec rec;
  for (int code = dos.FindFirst("*.*", DosAttr::kAnyFile, rec); code == 0; code = dos.FindNext(rec))
    names.push_back(rec.name);
  return names;
}

// Whatever the error, a file that cannot be read counts as not there.
bool Reads(const Dos& dos, std::string_view path) {
  int error = -1;
  return dos.ReadFile(path, error).has_value();
}

// A folder left unchanged is read once for every name looked for in it
// that its own entry does not answer; another program's change in it (an
// entry added, removed or renamed, the folder given another's place) is
// seen at the next name looked for.
TEST(FolderListings, AnUnchangedFolderIsReadOnceAndAnotherProgramsChangesAreSeen) {
  TempDir root;
  // The served folder lies one level below the temporary one, so that it can itself be renamed
  // away and another put in its place.
  root.Write("drive/Mixed.Fak", "mixed");
  root.Write("drive/Other.Fak", "other");
  root.Write("new/Fresh.Fak", "fresh");
  const std::string drive = root / "drive";
  // Must come after the writes, which renew the folder's modification time, and before the first
  // lookup, which decides whether the listing may be kept.
  LeaveUnchangedSinceLongAgo(drive);
  Dos dos{drive};
  // The counter keeps running across Dos objects and tests, so only its growth from here on is
  // compared.
  const std::uint64_t before = detail::FolderReads();
  EXPECT_TRUE(Reads(dos, "mixed.fak"));
  EXPECT_TRUE(Reads(dos, "OTHER.FAK"));
  EXPECT_FALSE(Reads(dos, "NONE.FAK"));
  EXPECT_EQ(Scan(dos), (std::vector<std::string>{"MIXED.FAK", "OTHER.FAK"}));
  // Two names in another case than the host's, one missing name and a full scan have together cost
  // one reading of the folder.
  EXPECT_EQ(detail::FolderReads() - before, 1u);

  // The changes run in order, each on what the one before left: Added.Fak comes and goes,
  // Other.Fak becomes Moved.Fak, and at last the whole folder is exchanged. `seen` is the full
  // scan expected afterwards, `gone` a name that must no longer be found.
  struct Change {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> seen;
    const char* gone;
  } changes[] = {
      {"added", [&] { root.Write("drive/Added.Fak", "added"); }, {"ADDED.FAK", "MIXED.FAK", "OTHER.FAK"}, "NONE.FAK"},
      {"removed", [&] { std::filesystem::remove(root / "drive/Added.Fak"); }, {"MIXED.FAK", "OTHER.FAK"}, "added.fak"},
      {"renamed", [&] { std::filesystem::rename(root / "drive/Other.Fak", root / "drive/Moved.Fak"); },
       {"MIXED.FAK", "MOVED.FAK"}, "other.fak"},
      {"replaced", [&] {
         // The new folder gets the same old modification time as the one it replaces, so that time
         // alone does not show the exchange. FRESH.FAK is found only if the change of folder
         // itself is noticed.
         std::filesystem::rename(drive, root / "old");
         std::filesystem::rename(root / "new", drive);
         LeaveUnchangedSinceLongAgo(drive);
       }, {"FRESH.FAK"}, "mixed.fak"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // The change of the round before has renewed the folder's time; without setting it back, the
    // listing would not be kept and the round would prove nothing about noticing changes.
    LeaveUnchangedSinceLongAgo(drive);
    EXPECT_FALSE(Reads(dos, "NONE.FAK"));  // the listing kept
    c.make();
    EXPECT_EQ(Scan(dos), c.seen);
    for (const std::string& name : c.seen) EXPECT_TRUE(Reads(dos, name)) << name;
    EXPECT_FALSE(Reads(dos, c.gone));
  }
}

// A folder changed just before it is listed is listed again at each name:
// a change in the same tick of the file system's clock leaves its times.
TEST(FolderListings, AFolderChangedJustNowIsListedAgain) {
  TempDir root;
  root.Write("Mixed.Fak", "mixed");
  Dos dos{root.path()};
  for (const char* name : {"Second.Fak", "Third.Fak"}) {
    SCOPED_TRACE(name);
    // The failed lookup forces a listing of the folder just before the file is added. Were that
    // listing kept, the read after the write could miss the new name.
    EXPECT_FALSE(Reads(dos, name));
    root.Write(name, "new");
    EXPECT_TRUE(Reads(dos, name));
  }
}

// What this program changes through the DOS services is seen at once,
// even where the folder's times cannot tell (the browser keeps a folder's
// listing whenever it was changed, its times being whole seconds).
TEST(FolderListings, WhatTheProgramChangesIsSeenAtOnce) {
  // Sets the settle time to zero as it is built and puts the old value back as it is destroyed,
  // also when an ASSERT leaves the test early. The setting lies outside any Dos object, so later
  // tests would otherwise run with it.
  struct SettleTime {
    std::chrono::nanoseconds old = detail::SetListingSettleTime(std::chrono::nanoseconds(0));
    ~SettleTime() { detail::SetListingSettleTime(old); }
  } asInTheBrowser;
  TempDir shipped, user;
  shipped.Write("Mixed.Fak", "mixed");
  Dos dos{shipped.path()};
  dos.SetUserFolder('C', user / "velta");
  using Names = std::vector<std::string>;
  // The steps build on each other, and each answers a DOS error code with 0 for success. All
  // changes go through `dos` itself, which therefore has to keep its listings right without help
  // from the folder's times.
  struct Step {
    const char* what;
    std::function<int()> make;
    Names seen;
  } steps[] = {
      {"written", [&] { return dos.WriteFile("Written.Fak", {'w'}); }, {"MIXED.FAK", "WRITTEN.FAK"}},
      {"made new", [&] { return dos.CreateNew("Made.Fak", {'m'}); }, {"MADE.FAK", "MIXED.FAK", "WRITTEN.FAK"}},
      {"renamed", [&] { return dos.Rename("made.fak", "Renamed.Fak"); }, {"MIXED.FAK", "RENAMED.FAK", "WRITTEN.FAK"}},
      {"erased", [&] { return dos.Erase("renamed.fak"); }, {"MIXED.FAK", "WRITTEN.FAK"}},
      {"saved", [&] {
         // The order is fixed: the file is opened and locked first, then its replacement is made,
         // filled and put in its place. The first step that fails ends the sequence with its code.
         if (int error = dos.OpenForReplace("mixed.fak")) return error;
         if (int error = dos.CreateReplacement("Mixed.Bak", "mixed.fak")) return error;
         if (int error = dos.WriteFile("mixed.bak", {'s'})) return error;
         return dos.Replace("mixed.bak", "mixed.fak");
       }, {"MIXED.FAK", "WRITTEN.FAK"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_FALSE(Reads(dos, "None.Fak"));  // every folder's listing kept
    ASSERT_EQ(s.make(), 0);
    EXPECT_EQ(Scan(dos), s.seen);
    for (const std::string& name : s.seen) EXPECT_TRUE(Reads(dos, name)) << name;
  }
  int error = -1;
  // The save leaves the same names behind as before, so the list cannot show it; the contents "s"
  // in place of "mixed" do.
  auto saved = dos.ReadFile("MIXED.FAK", error);
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::string(saved->begin(), saved->end()), "s");
}

TEST_F(DosTest, ResolutionErrors) {
  // A path fails at its folder part before its file part is looked at: X.FAK in the missing folder
  // NOPE gives path not found, NOPE.FAK in the root file not found. A plain file used as a folder,
  // a step above the root and a wildcard in the name also count as bad paths, and a folder read as
  // a file is denied.
  struct Case {
    const char* path;
    int error;
  } cases[] = {
      {"NOPE.FAK", DosError::kFileNotFound},
      {"LongFileName.txt", DosError::kFileNotFound},  // no 8.3 form: invisible
      {"NOPE\\X.FAK", DosError::kPathNotFound},
      {"EUROPA.FAK\\X", DosError::kPathNotFound},
      {"..\\X.FAK", DosError::kPathNotFound},
      {"A*.FAK", DosError::kPathNotFound},
      {"Q:X.FAK", DosError::kInvalidDrive},
      {"MAPS", DosError::kAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int error = -1;
    EXPECT_FALSE(dos.ReadFile(c.path, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(DosTest, WritingAnExistingNameKeepsItsHostName) {
  // The name asked for differs in case from EUROPA.FAK. A write that took it literally would leave
  // two host files for one DOS name. A name that is new keeps the spelling it was given.
  ASSERT_EQ(dos.WriteFile("Europa.Fak", {'n', 'e', 'w'}), 0);
  EXPECT_EQ(root.Read("EUROPA.FAK"), "new");
  EXPECT_FALSE(root.Exists("Europa.Fak"));
  ASSERT_EQ(dos.WriteFile("$VYR8.Tmp", {}), 0);
  EXPECT_TRUE(root.Exists("$VYR8.Tmp"));
  EXPECT_EQ(dos.WriteFile("NOPE\\X.TMP", {}), DosError::kPathNotFound);
}

TEST_F(DosTest, CreateNewRefusesExistingFilesAndLinks) {
  // The link points at nothing. A creation that followed it would make the file "elsewhere", so
  // the link's own name has to count as taken.
  ASSERT_EQ(::symlink((root / "elsewhere").c_str(), (root / "LINK.TMP").c_str()), 0);
  EXPECT_EQ(dos.CreateNew("europa.FAK", {'x'}), DosError::kFileExists);
  EXPECT_EQ(dos.CreateNew("link.tmp", {'x'}), DosError::kFileExists);
  EXPECT_FALSE(root.Exists("elsewhere"));
  EXPECT_EQ(root.Read("EUROPA.FAK"), "europe");

  ASSERT_EQ(dos.CreateNew("$VYR8.Tmp", {'o', 'k'}), 0);
  EXPECT_EQ(root.Read("$VYR8.Tmp"), "ok");
  EXPECT_EQ(dos.CreateNew("$VYR8.TMP", {}), DosError::kFileExists);
}

// A temporary file is written and read through the handle that made it:
// swapped for a link, the link is neither written through nor erased.
TEST_F(DosTest, ATemporaryFileIsReachedThroughItsHandleOnly) {
  root.Write("victim", "mine");
  ASSERT_EQ(dos.CreateTemporary("$VYR11.Tmp"), 0);
  EXPECT_EQ(dos.CreateTemporary("$vyr11.tmp"), DosError::kFileExists);
  // The file made moves to another name and a link to the victim takes its old one. From here on,
  // going by name would reach the victim, and going by the handle reaches "moved".
  ASSERT_EQ(::rename((root / "$VYR11.Tmp").c_str(), (root / "moved").c_str()), 0);
  ASSERT_EQ(::symlink((root / "victim").c_str(), (root / "$VYR11.Tmp").c_str()), 0);
  ASSERT_EQ(dos.WriteFile("$VYR11.TMP", {'p', 'c', 'x'}), 0);
  int error = -1;
  auto back = dos.ReadFile("$vyr11.tmp", error);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::string(back->begin(), back->end()), "pcx");
  EXPECT_EQ(root.Read("victim"), "mine");
  EXPECT_EQ(root.Read("moved"), "pcx");
  // Erase answers success although the name stays, since the link found there is not the file that
  // the handle holds.
  EXPECT_EQ(dos.Erase("$VYR11.Tmp"), 0);
  EXPECT_TRUE(root.Exists("$VYR11.Tmp")) << "the planted link is not the file made";
  EXPECT_EQ(root.Read("victim"), "mine");
}

// Held files are locked: another program on the same folder leaves them;
// whatever is still held goes when the program ends.
TEST_F(DosTest, TemporaryFilesAreSparedByOtherCopiesAndGoAtTheEnd) {
  ASSERT_EQ(dos.CreateTemporary("$VYR11.Tmp"), 0);
  ASSERT_EQ(dos.CreateTemporary("$VYR12.Tmp"), 0);
  {
    // The second Dos plays another running copy. It is refused the held file but may erase
    // $VYR3.Tmp, an ordinary file that nobody holds. Its end, at the closing brace, must leave the
    // first one's temporary files in place.
    Dos other(root.path());
    EXPECT_EQ(other.Erase("$VYR11.TMP"), DosError::kSharingViolation);
    EXPECT_EQ(other.Erase("$VYR3.TMP"), 0);
  }
  EXPECT_TRUE(root.Exists("$VYR11.Tmp"));
  // Renaming takes the file out of the set that EraseTemporaryFiles clears, so the picture kept
  // under the new name survives the clean-up.
  ASSERT_EQ(dos.Rename("$VYR12.Tmp", "KEPT.PCX"), 0);
  dos.EraseTemporaryFiles();
  EXPECT_FALSE(root.Exists("$VYR11.Tmp"));
  EXPECT_TRUE(root.Exists("KEPT.PCX")) << "a renamed temporary file is an ordinary one";
  {
    // Nothing erases this file explicitly; the destructor of `ending` has to do it.
    Dos ending(root.path());
    ASSERT_EQ(ending.CreateTemporary("$VYR14.Tmp"), 0);
  }
  EXPECT_FALSE(root.Exists("$VYR14.Tmp"));
}

// Only regular files are read, and no more of them than the reader takes.
TEST_F(DosTest, ReadsTakeRegularFilesWithinTheirLimitOnly) {
  // Opening a pipe for reading normally blocks until a writer comes, so a read that did not guard
  // against it would hang the test here.
  ASSERT_EQ(::mkfifo((root / "FIFO.FAK").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (root / "ZERO.FAK").c_str()), 0);
  ASSERT_EQ(::symlink("/proc/self/mem", (root / "MEM.FAK").c_str()), 0);
  ASSERT_EQ(::symlink("/proc/self/status", (root / "STATUS.FAK").c_str()), 0);
  ASSERT_EQ(::symlink((root / "gone").c_str(), (root / "DANGLING.FAK").c_str()), 0);
  root.Write("SPARSE.PCX", "");
  // Gives the file a length of 1 GiB without writing that much data, so the refusal can be tested
  // cheaply.
  std::filesystem::resize_file(root / "SPARSE.PCX", std::uintmax_t{1} << 30);
  // The limit is inclusive: the 6 bytes of EUROPA.FAK pass at 6 and are refused at 5. STATUS.FAK
  // reports size 0 but holds more than 16 bytes, so the limit has to be applied to what is read
  // and not just to the reported size. MEM.FAK opens as a regular file, and it is the reading that
  // fails.
  struct Case {
    const char* path;
    std::size_t limit;
    int error;  // 0: read
  } cases[] = {
      {"FIFO.FAK", kLargestReadFile, DosError::kFileNotFound},
      {"ZERO.FAK", kLargestReadFile, DosError::kFileNotFound},
      {"DANGLING.FAK", kLargestReadFile, DosError::kFileNotFound},
      {"MEM.FAK", kLargestReadFile, DosError::kReadFault},
      {"SPARSE.PCX", kLargestReadFile, DosError::kInsufficientMemory},
      {"STATUS.FAK", 16, DosError::kInsufficientMemory},  // its size says 0
      {"STATUS.FAK", kLargestReadFile, 0},
      {"EUROPA.FAK", 6, 0},
      {"EUROPA.FAK", 5, DosError::kInsufficientMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " within " + std::to_string(c.limit));
    int error = -1;
    auto bytes = dos.ReadFile(c.path, error, c.limit);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(bytes.has_value(), c.error == 0);
    if (bytes) EXPECT_LE(bytes->size(), c.limit);
  }
}

TEST_F(DosTest, EraseAndRename) {
  EXPECT_EQ(dos.Erase("asien.fak"), 0);
  EXPECT_FALSE(root.Exists("Asien.Fak"));
  EXPECT_EQ(dos.Erase("ASIEN.FAK"), DosError::kFileNotFound);
  EXPECT_EQ(dos.Erase("MAPS"), DosError::kAccessDenied);

  // Rename does not overwrite: a target that exists is denied and both files stay. Replace is the
  // call that takes an occupied name.
  EXPECT_EQ(dos.Rename("AFRIKA.FAK", "europa.fak"), DosError::kAccessDenied);
  EXPECT_EQ(dos.Rename("NOPE.FAK", "X.FAK"), DosError::kFileNotFound);
  ASSERT_EQ(dos.Rename("afrika.FAK", "AFRIKA.BAK"), 0);
  EXPECT_EQ(root.Read("AFRIKA.BAK"), "africa!");
  EXPECT_EQ(Find("AFRIKA.*", DosAttr::kAnyFile), std::vector<std::string>{"AFRIKA.BAK"});
}

TEST_F(DosTest, ReplacePutsAFileInThePlaceOfAnotherInOneStep) {
  root.Write("afrika.bak", "new africa");
  ASSERT_EQ(dos.Replace("AFRIKA.BAK", "AFRIKA.FAK"), 0);
  // The contents come from afrika.bak, but the spelling is that of the file replaced, so its host
  // name does not change with each save.
  EXPECT_EQ(root.Read("afrika.fak"), "new africa") << "the file keeps its host name";
  EXPECT_FALSE(root.Exists("afrika.bak"));
  EXPECT_EQ(Find("AFRIKA.*", DosAttr::kAnyFile), std::vector<std::string>{"AFRIKA.FAK"});
  ASSERT_EQ(dos.Replace("EUROPA.FAK", "NEW.FAK"), 0) << "a name that is not there yet";
  EXPECT_EQ(root.Read("NEW.FAK"), "europe");

  TempDir other;
  // A second drive on another folder, for the last case below: a replacement has to stay on one
  // drive, since a rename in one step cannot cross from one to another.
  dos.MapDrive('A', other.path());
  const struct {
    const char* from;
    const char* to;
    int code;
  } refused[] = {
      {"NOPE.BAK", "NEW.FAK", DosError::kFileNotFound},   {"NOWHERE\\X.BAK", "NEW.FAK", DosError::kPathNotFound},
      {"MAPS", "NEW.FAK", DosError::kAccessDenied},        {"NEW.FAK", "MAPS", DosError::kAccessDenied},
      {"Q:X.BAK", "Q:X.FAK", DosError::kInvalidDrive},     {"NEW.FAK", "A:NEW.FAK", DosError::kNotSameDevice},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(dos.Replace(r.from, r.to), r.code) << r.from << " -> " << r.to;
    // Checked after each refusal, because a refused replacement must leave the target as it was.
    EXPECT_EQ(root.Read("NEW.FAK"), "europe") << r.from << " -> " << r.to;
  }
}

// Keeps a failed read apart from an empty file, which gives an empty string.
std::string Text(const std::optional<std::vector<Byte>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

// A replacement reads the file through the handle it locked and writes the
// new file through the handle it made, whatever happens to the names
// meanwhile; the new file then takes the file's place under its host name.
TEST_F(DosTest, AReplacementGoesThroughItsOwnHandles) {
  root.Write("elsewhere", "the user's own");
  ASSERT_EQ(dos.OpenForReplace("AFRIKA.FAK"), 0);
  ASSERT_EQ(dos.CreateReplacement("afrika.bak", "afrika.fak"), 0);
  EXPECT_EQ(dos.CreateReplacement("AFRIKA.BAK", "AFRIKA.FAK"), DosError::kFileExists);
  // As with the temporary file above: the new file moves away and a link to the user's own file
  // takes its name, so a write by name would show in "elsewhere" and one by handle in "moved".
  ASSERT_EQ(::rename((root / "afrika.bak").c_str(), (root / "moved").c_str()), 0);
  ASSERT_EQ(::symlink((root / "elsewhere").c_str(), (root / "afrika.bak").c_str()), 0);
  ASSERT_EQ(dos.WriteFile("AFRIKA.BAK", {'n', 'e', 'w'}), 0);
  EXPECT_EQ(root.Read("elsewhere"), "the user's own");
  EXPECT_EQ(root.Read("moved"), "new");
  int error = -1;
  EXPECT_EQ(Text(dos.ReadFile("afrika.fak", error)), "africa!");
  // The new file's name no longer holds it: nothing is replaced.
  EXPECT_EQ(dos.Replace("AFRIKA.BAK", "AFRIKA.FAK"), DosError::kAccessDenied);
  EXPECT_EQ(root.Read("afrika.fak"), "africa!");
  EXPECT_EQ(root.Read("elsewhere"), "the user's own");
  // With the new file back under its name the same call succeeds. The refusal before has therefore
  // not ended the replacement or given up its handles.
  ASSERT_EQ(::rename((root / "moved").c_str(), (root / "afrika.bak").c_str()), 0);
  bool flushed = false;
  // The optional third argument reports whether the new contents were flushed.
  ASSERT_EQ(dos.Replace("AFRIKA.BAK", "AFRIKA.FAK", &flushed), 0);
  EXPECT_TRUE(flushed);
  EXPECT_EQ(root.Read("afrika.fak"), "new");
  EXPECT_FALSE(root.Exists("afrika.bak"));
  EXPECT_EQ(Text(dos.ReadFile("AFRIKA.FAK", error)), "new") << "the replacement has ended";
}

TEST_F(DosTest, AReplacementIsRefusedWhereItCannotBeSound) {
  ASSERT_EQ(::mkfifo((root / "FIFO.FAK").c_str(), 0600), 0);
  ASSERT_EQ(::symlink((root / "gone").c_str(), (root / "DANGLING.FAK").c_str()), 0);
  const struct {
    const char* open;
    int code;
  } unopened[] = {
      {"NOPE.FAK", DosError::kFileNotFound},     {"FIFO.FAK", DosError::kFileNotFound},
      {"DANGLING.FAK", DosError::kFileNotFound}, {"MAPS", DosError::kAccessDenied},
      {"NOWHERE\\X.FAK", DosError::kPathNotFound}, {"Q:X.FAK", DosError::kInvalidDrive},
  };
  for (const auto& c : unopened) EXPECT_EQ(dos.OpenForReplace(c.open), c.code) << c.open;
  // CreateReplacement depends on an earlier, successful OpenForReplace of the same file; none of
  // the attempts above left one open.
  EXPECT_EQ(dos.CreateReplacement("EUROPA.BAK", "EUROPA.FAK"), DosError::kAccessDenied) << "not opened";

  ASSERT_EQ(dos.OpenForReplace("EUROPA.FAK"), 0);
  EXPECT_EQ(dos.OpenForReplace("europa.fak"), DosError::kSharingViolation) << "twice";
  TempDir other;
  dos.MapDrive('A', other.path());
  // The new file must have another name than the file it replaces and lie in the same folder on
  // the same drive; a folder that does not exist is reported as such.
  const struct {
    const char* made;
    int code;
  } refused[] = {
      {"EUROPA.FAK", DosError::kAccessDenied}, {"MAPS\\EUROPA.BAK", DosError::kAccessDenied},
      {"A:EUROPA.BAK", DosError::kNotSameDevice}, {"NOWHERE\\X.BAK", DosError::kPathNotFound},
  };
  for (const auto& c : refused) EXPECT_EQ(dos.CreateReplacement(c.made, "EUROPA.FAK"), c.code) << c.made;
  // Gives the replacement up without Replace. The file keeps its contents, and the refused
  // attempts have left no EUROPA.BAK behind.
  dos.EndReplace("EUROPA.FAK");
  EXPECT_EQ(root.Read("EUROPA.FAK"), "europe");
  EXPECT_FALSE(root.Exists("EUROPA.BAK"));
}

// The lock is the system's: a replacement by another program (here another
// drive model on the same folder, with its own handles) waits for the one
// under way, and then locks the file that has taken the name.
TEST_F(DosTest, AReplacementWaitsForAnotherProgramsReplacement) {
  ASSERT_EQ(dos.OpenForReplace("EUROPA.FAK"), 0);
  Dos other(root.path());
  // Nobody releases the lock during this call, so it waits its full time and then answers a
  // sharing violation.
  EXPECT_EQ(other.OpenForReplace("EUROPA.FAK"), DosError::kSharingViolation) << "held longer than the wait";
  EXPECT_EQ(other.Erase("EUROPA.FAK"), DosError::kSharingViolation);
  ASSERT_EQ(dos.CreateReplacement("EUROPA.BAK", "EUROPA.FAK"), 0);
  EXPECT_EQ(other.CreateReplacement("EUROPA.BAK", "EUROPA.FAK"), DosError::kAccessDenied);
  ASSERT_EQ(dos.WriteFile("EUROPA.BAK", {'f', 'i', 'r', 's', 't'}), 0);

  // Written by the waiting thread and read after join(), which orders the two accesses. Until then
  // this thread works with `dos` and leaves `other` to the waiting one.
  int opened = -1;
  std::thread waiting([&] { opened = other.OpenForReplace("europa.fak"); });
  // Gives the thread time to meet the lock, so that the replacement happens while it waits. The
  // pause has to stay shorter than the time OpenForReplace is ready to wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(dos.Replace("EUROPA.BAK", "EUROPA.FAK"), 0);
  waiting.join();
  ASSERT_EQ(opened, 0);
  int error = -1;
  // The waiter first met the old EUROPA.FAK. Had it stayed with that file, it would read "europe"
  // here and its own save would start from outdated contents.
  EXPECT_EQ(Text(other.ReadFile("EUROPA.FAK", error)), "first") << "the file that took the name is locked";
  // The roles are now reversed: the first Dos is kept out until the second has finished its
  // replacement.
  EXPECT_EQ(dos.OpenForReplace("EUROPA.FAK"), DosError::kSharingViolation);
  ASSERT_EQ(other.CreateReplacement("EUROPA.BAK", "EUROPA.FAK"), 0);
  ASSERT_EQ(other.WriteFile("EUROPA.BAK", {'s', 'e', 'c', 'o', 'n', 'd'}), 0);
  ASSERT_EQ(other.Replace("EUROPA.BAK", "EUROPA.FAK"), 0);
  EXPECT_EQ(root.Read("EUROPA.FAK"), "second");
}

TEST_F(DosTest, CurrentDirectoryOfEachDrive) {
  // The root is given with its closing backslash, a folder below it without one and in its DOS
  // spelling, whatever the case asked for.
  EXPECT_EQ(dos.CurrentDirectory(), "C:\\");
  ASSERT_EQ(dos.ChangeDirectory("maps"), 0);
  EXPECT_EQ(dos.CurrentDirectory(), "C:\\MAPS");
  int error = -1;
  // Names without a path now start from MAPS, for reads as well as searches.
  EXPECT_TRUE(dos.ReadFile("WORLD.KAR", error));
  EXPECT_EQ(Find("*.*", DosAttr::kAnyFile), std::vector<std::string>{"WORLD.KAR"});
  // A missing folder and a plain file are both refused as paths. The ".." that follows still leads
  // from MAPS to the root.
  EXPECT_EQ(dos.ChangeDirectory("nope"), DosError::kPathNotFound);
  EXPECT_EQ(dos.ChangeDirectory("World.kar"), DosError::kPathNotFound);
  ASSERT_EQ(dos.ChangeDirectory(".."), 0);
  EXPECT_EQ(dos.CurrentDirectory('c'), "C:\\");
  EXPECT_EQ(dos.ChangeDirectory("Q:\\"), DosError::kInvalidDrive);
}

TEST_F(DosTest, DrivesMediaAndFreeSpace) {
  TempDir floppy;
  floppy.Write("Amerika.FAK", "");
  dos.MapDrive('a', floppy.path());
  // 0xF8 is the DOS media byte of a fixed disk and 0xF0 that of a floppy. Drive 0 means the
  // current drive, so its answer changes once A: has been made current below.
  EXPECT_EQ(dos.MediaByte('C'), Byte{0xF8});
  EXPECT_EQ(dos.MediaByte(0), Byte{0xF8});
  EXPECT_EQ(dos.MediaByte('A'), Byte{0xF0});
  EXPECT_EQ(dos.MediaByte('B'), std::nullopt);
  EXPECT_EQ(dos.SetCurrentDrive('B'), DosError::kInvalidDrive);
  EXPECT_EQ(Find("A:*.FAK", DosAttr::kAnyFile), std::vector<std::string>{"AMERIKA.FAK"});

  // An unmapped drive is reported by 0xFFFF in sectorsPerCluster, so callers have to test this
  // field before they compute with the others.
  EXPECT_EQ(dos.GetDiskFree('B').sectorsPerCluster, 0xFFFF);
  DiskFree c = dos.GetDiskFree(0);
  EXPECT_NE(c.sectorsPerCluster, 0xFFFF);
  EXPECT_GE(c.sectorsPerCluster, 1);
  EXPECT_EQ(c.bytesPerSector, 512);
  EXPECT_LE(c.freeClusters, c.totalClusters);
  EXPECT_GT(c.totalClusters, 0);

  ASSERT_EQ(dos.SetCurrentDrive('a'), 0);
  EXPECT_EQ(dos.MediaByte(0), Byte{0xF0});
  EXPECT_EQ(dos.CurrentDirectory(), "A:\\");
  // DOS gives the major version in the low byte and the minor one in the high byte, so this is
  // 5.0.
  EXPECT_EQ(dos.Version(), 0x0005);
}


// Every file below `dir`, path → contents.
std::map<std::string, std::string> Contents(const TempDir& dir) {
  // Folders themselves are left out, so a folder that appears empty does not show in a comparison
  // of two such maps.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string name = std::filesystem::relative(e.path(), dir.path()).string();
    if (e.is_regular_file()) files[name] = dir.Read(name);
  }
  return files;
}

// Drive C: as an installed program has it: the shipped folder with the
// user's folder (not made yet) over it.
class UserFolderTest : public DosTest {
 protected:
  // The record is taken after the base class has written its files and before the user's folder is
  // laid over them, so it holds exactly the state that TearDown expects to find again.
  void SetUp() override {
    DosTest::SetUp();
    shipped = Contents(root);
    dos.SetUserFolder('C', userRoot);
  }
  // Runs after each test of this fixture, so all of them also check that writes, erasures and
  // renames stay out of the shipped folder. Names and contents are compared but not modes, which
  // leaves tests free to chmod shipped files.
  void TearDown() override { EXPECT_EQ(Contents(root), shipped) << "the shipped folder was changed"; }
  // Puts the error code into the text, so one comparison checks both outcomes: "error 2" is a file
  // not found.
  std::string Read(std::string_view path) {
    int error = -1;
    auto bytes = dos.ReadFile(path, error);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "error " + std::to_string(error);
  }
  std::vector<Byte> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

  TempDir user;
  // Two levels below the temporary folder, neither of them made yet, so the first write has to
  // create "share" as well. Declared after `user`, whose path it is built from.
  std::string userRoot = user / "share/velta";
  std::map<std::string, std::string> shipped;
};

TEST_F(UserFolderTest, TheUsersFileHidesTheShippedOneAndScansListEachNameOnce) {
  // Spelled differently from the shipped afrika.fak: hiding goes by DOS name, not by host name.
  user.Write("share/velta/Afrika.FAK", "mine");
  user.Write("share/velta/NEW.FAK", "new");
  user.Write("share/velta/maps/Mine.kar", "m");
  EXPECT_EQ(Read("afrika.fak"), "mine");
  EXPECT_EQ(Read("EUROPA.FAK"), "europe");
  EXPECT_EQ(Find("*.FAK", DosAttr::kAnyFile),
            (std::vector<std::string>{"AFRIKA.FAK", "ASIEN.FAK", "EUROPA.FAK", "NEW.FAK"}));
  EXPECT_EQ(Find("maps\\*.KAR", DosAttr::kAnyFile), (std::vector<std::string>{"MINE.KAR", "WORLD.KAR"}));
  // MAPS exists in both folders and is sorted among the files, so it comes before NEW.FAK and the
  // list does not end with it.
  EXPECT_EQ(Find("*.*", DosAttr::kDirectory).back(), "NEW.FAK");
  SearchRec rec;
  ASSERT_EQ(dos.FindFirst("AFRIKA.FAK", DosAttr::kAnyFile, rec), 0);
  EXPECT_EQ(rec.size, 4u);  // the user's file
  ::chmod((root / "EUROPA.FAK").c_str(), 0444);  // as installed: writes go to the user's folder
  ASSERT_EQ(dos.FindFirst("EUROPA.FAK", DosAttr::kAnyFile, rec), 0);
  EXPECT_EQ(rec.attr, DosAttr::kArchive);
  // The current folder is the merged one: one of the next two files comes from the user's maps
  // folder, the other from the shipped one.
  ASSERT_EQ(dos.ChangeDirectory("MAPS"), 0);
  EXPECT_EQ(Read("mine.kar"), "m");
  EXPECT_EQ(Read("world.kar"), "world");
}

TEST_F(UserFolderTest, WhatIsWrittenLandsInTheUsersFolderMadeWhenFirstNeeded) {
  EXPECT_FALSE(user.Exists("share"));
  int error = -1;
  // Before the first write the name leads to the shipped file, after it to the user's copy.
  EXPECT_EQ(dos.Resolve("europa.fak", error), root / "EUROPA.FAK");
  ASSERT_EQ(dos.WriteFile("europa.fak", Bytes("changed")), 0);
  EXPECT_EQ(user.Read("share/velta/EUROPA.FAK"), "changed");  // the shipped file's own name
  EXPECT_EQ(Read("EUROPA.FAK"), "changed");
  EXPECT_EQ(dos.Resolve("europa.fak", error), user / "share/velta/EUROPA.FAK");

  // A shipped file counts as existing, although the user's folder has no such name yet.
  EXPECT_EQ(dos.CreateNew("AFRIKA.FAK", {}), DosError::kFileExists);
  ASSERT_EQ(dos.CreateNew("$VYR9.Tmp", Bytes("swap")), 0);
  EXPECT_EQ(user.Read("share/velta/$VYR9.Tmp"), "swap");
  // The folder is known from the shipped side and is made on the user's side when the file is
  // written. In NOPE below, neither side has the folder, and none is made.
  ASSERT_EQ(dos.WriteFile("maps\\new.kar", Bytes("n")), 0);
  EXPECT_EQ(user.Read("share/velta/MAPS/new.kar"), "n");
  EXPECT_EQ(dos.WriteFile("NOPE\\X.KAR", {}), DosError::kPathNotFound);

  // Text files take the same way through `dos`: Rewrite on a shipped name makes the user's copy,
  // under the shipped spelling, and WriteLine ends the line with CR and LF.
  TextFile text(dos);
  text.Assign("ASIEN.FAK");
  text.Rewrite();
  text.WriteLine("Asia");
  text.Close();
  EXPECT_EQ(text.IOResult(), 0);
  EXPECT_EQ(user.Read("share/velta/Asien.Fak"), "Asia\r\n");

  Dos nextRun{root.path()};  // a later run sees the user's files
  nextRun.SetUserFolder('C', userRoot);
  auto bytes = nextRun.ReadFile("Europa.fak", error);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "changed");
}

// A save as the editor makes it: the new contents into NAME.BAK, which
// then replaces the facts file in one step; twice, so that the second save
// replaces the user's own copy. The same through an erase and a rename.
TEST_F(UserFolderTest, SavingThroughABackupFileReplacesTheFileInTheUsersFolder) {
  // On the first round AFRIKA.FAK is the shipped file, which the new one hides; on the second it
  // is the user's copy from the first round.
  for (const char* contents : {"first save", "second save"}) {
    SCOPED_TRACE(contents);
    ASSERT_EQ(dos.WriteFile("AFRIKA.BAK", Bytes(contents)), 0);
    ASSERT_EQ(dos.Replace("AFRIKA.BAK", "AFRIKA.FAK"), 0);
    EXPECT_EQ(Read("AFRIKA.FAK"), contents);
    EXPECT_EQ(Find("AFRIKA.*", DosAttr::kAnyFile), std::vector<std::string>{"AFRIKA.FAK"});
  }
  for (const char* contents : {"third save", "fourth save"}) {
    SCOPED_TRACE(contents);
    ASSERT_EQ(dos.WriteFile("AFRIKA.BAK", Bytes(contents)), 0);
    ASSERT_EQ(dos.Erase("AFRIKA.FAK"), 0);
    // The erase has to hide the shipped file as well as remove the user's copy. If the shipped one
    // showed through again, this would read "africa!" and the rename after it would be denied for
    // an existing target.
    EXPECT_EQ(Read("AFRIKA.FAK"), "error 2");
    ASSERT_EQ(dos.Rename("AFRIKA.BAK", "AFRIKA.FAK"), 0);
    EXPECT_EQ(Read("AFRIKA.FAK"), contents);
    EXPECT_EQ(Find("AFRIKA.*", DosAttr::kAnyFile), std::vector<std::string>{"AFRIKA.FAK"});
  }
  EXPECT_EQ(user.Read("share/velta/AFRIKA.FAK"), "fourth save");
  EXPECT_FALSE(user.Exists("share/velta/AFRIKA.BAK"));
}

// A replacement with a user's folder: a shipped file is replaced by a file
// of the user's folder (writable, whatever the shipped one's mode), which a
// later replacement replaces in place; a link of the user's is followed,
// except into the shipped folder, which is never written.
TEST_F(UserFolderTest, AReplacementWritesIntoTheUsersFolderOnly) {
  // A full replacement in its required order. EXPECT does not leave the function, so EndReplace
  // runs even if a step before it failed, and the next replacement does not meet a lock left
  // behind.
  auto replace = [&](const char* name, const char* contents) {
    const std::string fak = std::string(name) + ".FAK";
    const std::string bak = std::string(name) + ".BAK";
    EXPECT_EQ(dos.OpenForReplace(fak), 0) << fak;
    EXPECT_EQ(dos.CreateReplacement(bak, fak), 0) << fak;
    EXPECT_EQ(dos.WriteFile(bak, Bytes(contents)), 0) << fak;
    EXPECT_EQ(dos.Replace(bak, fak), 0) << fak;
    dos.EndReplace(fak);
  };
  ::chmod((root / "afrika.fak").c_str(), 0444);
  // The shipped file was just made read-only, as an installed one may be. Its replacement goes to
  // the user's folder and must not inherit that mode, or the user could not write the copy.
  replace("AFRIKA", "first");
  EXPECT_EQ(user.Read("share/velta/afrika.fak"), "first");
  struct stat st;
  ASSERT_EQ(::stat((user / "share/velta/afrika.fak").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u) << "the user's copy is the user's to write";
  // A mode the user has chosen for the copy must survive the next replacement, which puts a new
  // file in its place.
  ASSERT_EQ(::chmod((user / "share/velta/afrika.fak").c_str(), 0600), 0);
  replace("AFRIKA", "second");
  EXPECT_EQ(Read("AFRIKA.FAK"), "second");
  ASSERT_EQ(::stat((user / "share/velta/afrika.fak").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The user keeps the real file elsewhere and links to it. The replacement changes the file
  // behind the link and leaves the link itself standing.
  user.Write("mine/asia.fak", "asia");
  ASSERT_EQ(::symlink((user / "mine/asia.fak").c_str(), (user / "share/velta/ASIEN.FAK").c_str()), 0);
  replace("ASIEN", "asia, again");
  EXPECT_EQ(user.Read("mine/asia.fak"), "asia, again");
  EXPECT_TRUE(std::filesystem::is_symlink(user / "share/velta/ASIEN.FAK"));

  // Here the link leads into the shipped folder. Following it would write there, so an ordinary
  // file takes the link's place; TearDown would also notice a changed EUROPA.FAK.
  ASSERT_EQ(::symlink((root / "EUROPA.FAK").c_str(), (user / "share/velta/EUROPA.FAK").c_str()), 0);
  replace("EUROPA", "mine");
  EXPECT_FALSE(std::filesystem::is_symlink(user / "share/velta/EUROPA.FAK"));
  EXPECT_EQ(user.Read("share/velta/EUROPA.FAK"), "mine");
  EXPECT_EQ(Find("*.BAK", DosAttr::kAnyFile), std::vector<std::string>{});
}

TEST_F(UserFolderTest, ErasingOrRenamingAShippedFileHidesItForTheRun) {
  user.Write("share/velta/EUROPA.FAK", "mine");
  // One erase deals with both files of the name: the user's is deleted and the shipped one hidden.
  // The second erase therefore finds nothing.
  ASSERT_EQ(dos.Erase("europa.fak"), 0);
  EXPECT_FALSE(user.Exists("share/velta/EUROPA.FAK"));
  EXPECT_EQ(Read("EUROPA.FAK"), "error 2");
  EXPECT_EQ(dos.Erase("EUROPA.FAK"), DosError::kFileNotFound);
  ASSERT_EQ(dos.Erase("$VYR1.TMP"), 0);
  // The shipped file cannot be moved, so its contents, empty here, appear in the user's folder
  // under the new name and the old name is hidden.
  ASSERT_EQ(dos.Rename("asien.fak", "ASIA.FAK"), 0);
  EXPECT_EQ(user.Read("share/velta/ASIA.FAK"), "");
  // Missing are $VYR1.TMP, ASIEN.FAK and EUROPA.FAK, all still present in the shipped folder.
  // Attribute 0 leaves MAPS out.
  EXPECT_EQ(Find("*.*", 0), (std::vector<std::string>{"$VYR3.TMP", "$VYR7.TMP", "AFRIKA.FAK", "ASIA.FAK"}));

  Dos nextRun{root.path()};  // with the user's file gone the shipped one is back
  nextRun.SetUserFolder('C', userRoot);
  int error = -1;
  auto bytes = nextRun.ReadFile("EUROPA.FAK", error);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "europe");
}

TEST_F(UserFolderTest, AUsersFolderThatCannotBeMadeRefusesWrites) {
  // A plain file named "share" blocks the path, so share/velta cannot be created and writes are
  // denied. Reads still reach the shipped files, and the drive still reports its free space.
  user.Write("share", "a file where the folder should be");
  EXPECT_EQ(dos.WriteFile("EUROPA.FAK", Bytes("x")), DosError::kAccessDenied);
  EXPECT_EQ(dos.CreateNew("$VYR9.TMP", {}), DosError::kAccessDenied);
  EXPECT_EQ(Read("EUROPA.FAK"), "europe");
  EXPECT_NE(dos.GetDiskFree(0).sectorsPerCluster, 0xFFFF);
}

}  // namespace
}  // namespace velta::platform
