// The facts file in the editor: loading and saving give back what was read,
// with the normalisations of the format; the editor keeps what the game
// drops (long labels, hidden facts, a file the game refuses); the table's
// limits; and saves that fail leave the facts file as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "editor/facts.h"
#include "editor/state.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "tests/editor/editor_run.h"

namespace velta {
namespace {

using testing::EditorDrive;
using testing::ReadAsTheGame;
using testing::TextsWith;

// Loads `base` into the editor's table and saves it again.
struct LoadAndSave {
  bool loaded = false;
  bool saved = false;
};
LoadAndSave LoadThenSave(const EditorDrive& drive, const std::string& base, const std::string& script = "") {
  LoadAndSave result;
  const auto run = testing::RunEditorPiece(drive, script, [&] {
    CountryTable& table = Editor().table;
    result.loaded = LoadEditorFacts(table, base);
    if (result.loaded) result.saved = SaveEditorFacts(table, base);
    FreeEditorTable(table);
  });
  EXPECT_EQ(run.status, 0) << run.err;
  return result;
}

TEST(EditorFile, EveryShippedFileComesBackByteForByte) {
  for (const char* base : {"AFRIKA", "AMERIKA", "ASIEN", "EUROPA"}) {
    EditorDrive drive;
    const std::string name = std::string(base) + ".FAK";
    std::filesystem::copy_file(std::filesystem::path(VELTA_SOURCE_DATA_DIR) / name, drive / name);
    const std::string before = drive.Read(name);
    const LoadAndSave r = LoadThenSave(drive, base);
    EXPECT_TRUE(r.loaded && r.saved) << base;
    EXPECT_EQ(drive.Read(name), before) << base;
    EXPECT_FALSE(drive.Exists(std::string(base) + ".BAK")) << base << ": the new file took the old one's place";
  }
}

std::string Repeat(std::string_view part, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += part;
  return s;
}

struct SavingCase {
  const char* what;
  std::string file;      // UTF-8, CR LF
  std::string saved;     // what the editor writes back
  FactsOutcome game;     // what the game's reader makes of that
};

TEST(EditorFile, SavingKeepsWhatTheEditorReadInTheFormatOfTheFormat) {
  const std::string title = Repeat("Заголовок ", 9);  // 90 characters
  const std::string label = Repeat("Длинная метка ", 4) + "ещё";  // 59 characters
  const SavingCase cases[] = {
      {"every normalisation at once",
       title + "\r\n*маркер\r\nАльфа\r\n*\r\n" + label + "\r\n  25\r\n<>\r\nодин\r\n*иначе\r\n"
           "Скрытый\r\n-5\r\n<>\r\nскрыто\r\nвторая\r\nразделитель\r\nТретий\r\n7 рублей\r\n<>\r\nтри\r\n",
       Repeat("Заголовок ", 8) + "\r\n*маркер\r\nАльфа\r\n*\r\n" + Repeat("Длинная метка ", 4) +
           "\r\n25\r\n<>\r\nодин\r\n*\r\nСкрытый\r\n-5\r\n<>\r\nскрыто\r\nвторая\r\n*\r\nТретий\r\n7\r\n<>\r\nтри\r\n"
           "**\r\n",
       FactsOutcome::Loaded},
      {"an empty second line is left out",
       "Т\r\n*\r\nА\r\n*\r\nМ\r\n1\r\n<>\r\nодна\r\n\r\n**\r\n", "Т\r\n*\r\nА\r\n*\r\nМ\r\n1\r\n<>\r\nодна\r\n**\r\n",
       FactsOutcome::Loaded},
      {"a marker line the game refuses", "Т\r\nНе для игры\r\nА\r\n**\r\n", "Т\r\nНе для игры\r\nА\r\n**\r\n",
       FactsOutcome::Refused},
      {"a file without a country", "Т\r\n*\r\n", "Т\r\n*\r\n", FactsOutcome::ReadError},
  };
  for (const SavingCase& c : cases) {
    EditorDrive drive;
    drive.WriteCp866("F.FAK", c.file);
    const LoadAndSave r = LoadThenSave(drive, "F");
    EXPECT_TRUE(r.loaded && r.saved) << c.what;
    EXPECT_EQ(testing::ReadUtf8(drive, "F.FAK"), c.saved) << c.what;
    EXPECT_EQ(ReadAsTheGame(drive, "F.FAK").outcome, c.game) << c.what;
    // What the editor wrote, it reads and writes again unchanged.
    const std::string once = drive.Read("F.FAK");
    LoadThenSave(drive, "F");
    EXPECT_EQ(drive.Read("F.FAK"), once) << c.what;
  }
}

TEST(EditorFile, TheGameDropsAHiddenFactThatTheEditorKeepsInItsSlot) {
  EditorDrive drive;
  drive.WriteCp866("F.FAK", "Т\r\n*\r\nА\r\n*\r\nПервый\r\n10\r\n<>\r\nп\r\n*\r\nСпрятан\r\n-20\r\n<>\r\nс\r\n"
                            "*\r\nТретий\r\n30\r\n<>\r\nт\r\n**\r\n");
  Int16 editorPrices[3] = {};
  testing::RunEditorPiece(drive, "", [&] {
    ASSERT_TRUE(LoadEditorFacts(Editor().table, "F"));
    for (int k = 0; k < 3; ++k) editorPrices[k] = Editor().table.entries[0]->facts[k].price;
    FreeEditorTable(Editor().table);
  });
  EXPECT_EQ(editorPrices[1], -20);
  EXPECT_EQ(editorPrices[2], 30);
  const auto game = ReadAsTheGame(drive, "F.FAK");
  ASSERT_EQ(game.outcome, FactsOutcome::Loaded);
  EXPECT_EQ(game.table.entries[0]->facts[1].label, FromUtf8("Третий"));
  EXPECT_FALSE(game.table.entries[0]->facts[2].present);
}

std::string Countries(int count, int facts) {
  std::string s = "Т\r\n*\r\n";
  for (int c = 1; c <= count; ++c) {
    s += "C" + std::to_string(c) + "\r\n";
    // Every other fact hidden: hidden facts take slots in the editor.
    for (int k = 1; k <= facts; ++k) s += "*\r\nF\r\n" + std::string(k % 2 ? "-" : "") + "5\r\n<>\r\nv\r\n";
    s += "**\r\n";
  }
  return s;
}

TEST(EditorFile, NothingIsStoredPastFiftyCountriesOrSixteenFacts) {
  const struct {
    int countries, facts;
    const char* warning;
  } cases[] = {{51, 1, "Ошибка в файле данных ,  51    0 :"}, {2, 17, "Ошибка в файле данных ,   1   17 :"}};
  for (const auto& c : cases) {
    EditorDrive drive;
    drive.WriteCp866("F.FAK", Countries(c.countries, c.facts));
    bool loaded = true;
    Word left = 99;
    const auto run = testing::RunEditorPiece(drive, "key Enter\n", [&] {
      loaded = LoadEditorFacts(Editor().table, "F");
      left = Editor().table.countryCount;
    });
    EXPECT_FALSE(loaded) << c.warning;
    EXPECT_EQ(left, 0) << c.warning;
    EXPECT_EQ(TextsWith(run.trace, c.warning).size(), 1u) << c.warning;
  }
  EditorDrive drive;
  drive.WriteCp866("F.FAK", Countries(50, 16));
  EXPECT_TRUE(LoadThenSave(drive, "F").saved) << "a full table";
}

TEST(EditorFile, AFailedSaveLeavesTheFactsFileAsItWas) {
  const std::string file = "Т\r\n*\r\nА\r\n**\r\n";
  {
    // The ".BAK" cannot be made: a folder holds its name. Nothing is
    // reported here; the caller says "Сохpанить не удалось".
    EditorDrive drive;
    drive.WriteCp866("F.FAK", file);
    drive.MakeDir("F.BAK");
    const LoadAndSave r = LoadThenSave(drive, "F");
    EXPECT_TRUE(r.loaded);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(testing::ReadUtf8(drive, "F.FAK"), file);
  }
  {
    // The facts file has gone when it is saved: there is nothing to
    // replace. The warning names the error, and no ".BAK" is made.
    EditorDrive drive;
    drive.WriteCp866("F.FAK", file);
    bool saved = true;
    const auto run = testing::RunEditorPiece(drive, "key Enter\n", [&] {
      ASSERT_TRUE(LoadEditorFacts(Editor().table, "F"));
      std::filesystem::remove(drive / "F.FAK");
      saved = SaveEditorFacts(Editor().table, "F");
      FreeEditorTable(Editor().table);
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(TextsWith(run.trace, "Ошибка в файле данных ,   0    0 :").size(), 1u);
    EXPECT_FALSE(drive.Exists("F.BAK"));
    EXPECT_FALSE(drive.Exists("F.FAK"));
  }
}


// The facts file of the save tests, and what a save of it with its country
// renamed writes.
const std::string kOldFacts = "Т\r\n*\r\nА\r\n**\r\n";
const std::string kNewFacts = "Т\r\n*\r\nБ\r\n**\r\n";

struct RenamingSave {
  bool saved = false;
  platform::RunResult run;
};
// Loads F, renames its country "Б" and saves it; `before` runs in the
// program just before the save.
RenamingSave SaveRenamed(const EditorDrive& drive, const std::function<void()>& before = {}) {
  RenamingSave r;
  r.run = testing::RunEditorPiece(drive, testing::Keys("Enter", 3), [&] {
    CountryTable& table = Editor().table;
    if (!LoadEditorFacts(table, "F")) return;
    table.entries[0]->name = FromUtf8("Б");
    if (before) before();
    r.saved = SaveEditorFacts(table, "F");
    FreeEditorTable(table);
  });
  EXPECT_EQ(r.run.status, 0) << r.run.err;
  return r;
}

std::string LinkTarget(const std::string& path) {
  std::error_code ec;
  return std::filesystem::read_symlink(path, ec).string();
}

// Whatever stands under the backup's name before a save: a stale backup of
// an earlier save is taken away and the save goes on; anything else stays
// as it is, nothing is written through it, and the save is refused with the
// facts file whole.
TEST(EditorSave, WhatStandsUnderTheBackupsNameIsNeverFollowed) {
  enum class Planted { StaleBackup, LinkToAFile, LinkToNowhere, Fifo, HardLinkToTheFacts };
  const struct {
    const char* what;
    Planted planted;
  } cases[] = {
      {"a backup left by an earlier save", Planted::StaleBackup},
      {"a link to a file of the user's", Planted::LinkToAFile},
      {"a link to a name not there yet", Planted::LinkToNowhere},
      {"a FIFO", Planted::Fifo},
      {"a hard link to the facts file", Planted::HardLinkToTheFacts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorDrive drive;
    testing::TempDir elsewhere;
    drive.WriteCp866("F.FAK", kOldFacts);
    elsewhere.Write("precious", "the user's own");
    int fifoReader = -1;
    switch (c.planted) {
      case Planted::StaleBackup: drive.Write("F.BAK", "half a save"); break;
      case Planted::LinkToAFile:
        ASSERT_EQ(::symlink((elsewhere / "precious").c_str(), (drive / "F.BAK").c_str()), 0);
        break;
      case Planted::LinkToNowhere:
        ASSERT_EQ(::symlink((elsewhere / "made").c_str(), (drive / "F.BAK").c_str()), 0);
        break;
      case Planted::Fifo:
        ASSERT_EQ(::mkfifo((drive / "F.BAK").c_str(), 0600), 0);
        // A reader keeps an opening for writing from blocking, so that a
        // save that writes into the FIFO shows it instead of hanging.
        fifoReader = ::open((drive / "F.BAK").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fifoReader, 0);
        break;
      case Planted::HardLinkToTheFacts:
        ASSERT_EQ(::link((drive / "F.FAK").c_str(), (drive / "F.BAK").c_str()), 0);
        break;
    }
    const RenamingSave r = SaveRenamed(drive);
    EXPECT_EQ(elsewhere.Read("precious"), "the user's own");
    EXPECT_FALSE(elsewhere.Exists("made"));
    if (c.planted == Planted::StaleBackup) {
      EXPECT_TRUE(r.saved);
      EXPECT_EQ(testing::ReadUtf8(drive, "F.FAK"), kNewFacts);
      EXPECT_FALSE(drive.Exists("F.BAK"));
      continue;
    }
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(testing::ReadUtf8(drive, "F.FAK"), kOldFacts);
    EXPECT_TRUE(drive.Exists("F.BAK")) << "what was there stays";
    if (fifoReader >= 0) {
      char byte = 0;
      EXPECT_LE(::read(fifoReader, &byte, 1), 0) << "the save wrote into the FIFO";
      ::close(fifoReader);
    }
  }
}

// The saved file keeps the permissions of the one it replaces.
TEST(EditorSave, TheFactsFileKeepsItsPermissions) {
  for (const mode_t mode : {0600, 0444, 0640, 0664}) {
    SCOPED_TRACE(mode);
    EditorDrive drive;
    drive.WriteCp866("F.FAK", kOldFacts);
    ASSERT_EQ(::chmod((drive / "F.FAK").c_str(), mode), 0);
    EXPECT_TRUE(SaveRenamed(drive).saved);
    EXPECT_EQ(testing::ReadUtf8(drive, "F.FAK"), kNewFacts);
    struct stat st;
    ASSERT_EQ(::stat((drive / "F.FAK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode);
  }
}

// A facts file that is a link is saved into the file it points at, which
// is replaced beside itself: the link stays and shows the new facts.
TEST(EditorSave, AFactsFileThatIsALinkIsSavedIntoItsTarget) {
  EditorDrive drive;
  testing::TempDir elsewhere;
  elsewhere.Write("mine/europa.fak", FromUtf8(kOldFacts));
  const struct {
    const char* what;
    std::string link;
    std::string target;  // below `elsewhere`
  } cases[] = {
      {"a link to another folder", elsewhere / "mine/europa.fak", "mine/europa.fak"},
      {"a relative link to a link", "G.FAK", "mine/europa.fak"},
  };
  ASSERT_EQ(::symlink((elsewhere / "mine/europa.fak").c_str(), (drive / "G.FAK").c_str()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    elsewhere.Write(c.target, FromUtf8(kOldFacts));
    std::filesystem::remove(drive / "F.FAK");
    ASSERT_EQ(::symlink(c.link.c_str(), (drive / "F.FAK").c_str()), 0);
    EXPECT_TRUE(SaveRenamed(drive).saved);
    EXPECT_EQ(LinkTarget(drive / "F.FAK"), c.link) << "the link is kept";
    EXPECT_EQ(ToUtf8(elsewhere.Read(c.target)), kNewFacts);
    EXPECT_FALSE(elsewhere.Exists("mine/F.BAK"));
    EXPECT_FALSE(drive.Exists("F.BAK"));
  }
}

// A save while another program saves the same file waits for it a moment,
// then is refused with the text of the sharing violation, leaving the facts
// file to the other program; once that one has ended, the save goes on.
TEST(EditorSave, ASaveWhileAnotherProgramSavesTheFileIsRefusedAndSaysSo) {
  EditorDrive drive;
  drive.WriteCp866("F.FAK", kOldFacts);
  platform::Dos other(drive.path());
  ASSERT_EQ(other.OpenForReplace("F.FAK"), 0);
  const RenamingSave refused = SaveRenamed(drive);
  EXPECT_FALSE(refused.saved);
  const auto warnings = TextsWith(refused.run.trace, "Ошибка в файле данных ,   0    0 :");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].s.find("delad enhet"), std::string::npos) << warnings[0].s;
  EXPECT_EQ(testing::ReadUtf8(drive, "F.FAK"), kOldFacts);
  EXPECT_FALSE(drive.Exists("F.BAK"));
  other.EndReplace("F.FAK");
  EXPECT_TRUE(SaveRenamed(drive).saved);
  EXPECT_EQ(testing::ReadUtf8(drive, "F.FAK"), kNewFacts);
}

// A failing flush of the folder after the new file has taken the old one's
// place: the facts are saved, and a note on standard error says that the
// folder's entry may not yet be on the disk.
TEST(EditorSave, AFolderFlushThatFailsAfterTheReplacementIsOnlyANote) {
  EditorDrive drive;
  drive.WriteCp866("F.FAK", kOldFacts);
  const RenamingSave r = SaveRenamed(drive, [] {
    platform::TheHost().dos.SetFolderSync([](int) {
      errno = EIO;
      return -1;
    });
  });
  EXPECT_TRUE(r.saved);
  EXPECT_EQ(testing::ReadUtf8(drive, "F.FAK"), kNewFacts);
  EXPECT_FALSE(drive.Exists("F.BAK"));
  EXPECT_TRUE(TextsWith(r.run.trace, "Ошибка").empty());
  EXPECT_NE(r.run.err.find("F.FAK"), std::string::npos) << r.run.err;
}

}  // namespace
}  // namespace velta
