// The facts file in the editor: loading and saving give back what was read,
// with the normalisations of the format; the editor keeps what the game
// drops (long labels, hidden facts, a file the game refuses); the table's
// limits; and saves that fail leave the facts file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/facts.h"
#include "editor/state.h"
#include "platform/codepage.h"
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
    // The facts file has gone when it is saved: the header cannot be read.
    // The warning names the error; the new contents stay in the ".BAK".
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
    EXPECT_TRUE(drive.Exists("F.BAK"));
    EXPECT_FALSE(drive.Exists("F.FAK"));
  }
}

}  // namespace
}  // namespace velta
