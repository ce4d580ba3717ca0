// The map set file read line by line, without the screen.
#include "game/image/mapset_reader.h"

#include <gtest/gtest.h>

#include "lib/graphics/paint.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "tests/platform/temp_dir.h"

namespace velta {
namespace {

// The entries cover five area codes under each of two prefixes, EGA and CGA. Case and blanks don't
// count, so "EGA ASI.KAR" passes, and the extension may be absent. What is left must match in
// full: five or seven letters before the dot are refused.
TEST(MapSetReader, AcceptsTheTenMapSetsByBaseName) {
  const struct {
    const char* entry;
    bool accepted;
  } cases[] = {
      {"EGAAFR.KAR", true}, {"CGASAM.KAR", true}, {"egaeur.kar", true}, {"EGA ASI.KAR", true},
      {"CGANAM", true},     {"VGAAFR.KAR", false}, {"EGAAFRX.KAR", false}, {"EGAAF.KAR", false},
      {"EGAOCE.KAR", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAcceptedMapSetName(c.entry), c.accepted) << c.entry;
}

// Blanks are dropped wherever they stand, but a tab is not a blank and makes the line differ. The
// rest must be the whole name, so "EGA1" fails.
TEST(MapSetReader, ScreenLineIsComparedWithoutBlanksAndCase) {
  const struct {
    const char* line;
    Word screenType;
    bool matches;
  } cases[] = {
      {"EGA", ScreenKind::Ega, true},   {" E G A ", ScreenKind::Ega, true}, {"ega", ScreenKind::Ega, true},
      {"cGa", ScreenKind::Cga, true},   {"C G a", ScreenKind::Cga, true},   {"EGA", ScreenKind::Cga, false},
      {"CGA", ScreenKind::Ega, false},  {"EGA", ScreenKind::Vga, false},    {"EGA1", ScreenKind::Ega, false},
      {"\tEGA", ScreenKind::Ega, false}, {"", ScreenKind::Ega, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ScreenLineMatches(c.line, c.screenType), c.matches) << c.line << " " << c.screenType;
}

// The name is what stands before the first '{', without blanks and cut to eight characters:
// "LONGNAME12" becomes "LONGNAME". The title runs from there to the next '}' or, failing that, to
// the end of the line. A line without '{' gives two empty strings.
TEST(MapSetReader, TaskLineGivesNameAndTitle) {
  const struct {
    const char* line;
    const char* name;
    const char* title;
  } cases[] = {
      {"EAFRNO{Северная Африка}", "EAFRNO", "Северная Африка"},
      {"EAFRNO {Северная Африка}", "EAFRNO", "Северная Африка"},
      {" E AFR NO {T} rest", "EAFRNO", "T"},
      {"LONGNAME12{T}", "LONGNAME", "T"},
      {"A{B}C}", "A", "B"},
      {"A{B", "A", "B"},
      {"A}{B}", "A}", "B"},
      {"{T}", "", "T"},
      {"no brace at all", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const MapTask task = ParseTaskLine(FromUtf8(c.line));
    EXPECT_EQ(task.name, c.name) << c.line;
    EXPECT_EQ(ToUtf8(task.title), c.title) << c.line;
  }
}

class MapSetFile : public ::testing::Test {
 protected:
  platform::TextFile Open(const std::string& utf8) {
    dir.Write("TEST.KAR", FromUtf8(utf8));
    platform::TextFile file(dos);
    file.Assign("TEST.KAR");
    file.Reset();
    EXPECT_EQ(file.IOResult(), 0);
    return file;
  }

  // Must stay above `dos`, which takes its path: members are built in the order they are declared.
  testing::TempDir dir;
  platform::Dos dos{dir.path()};
};

TEST_F(MapSetFile, TitleIsOfferedOnlyForItsScreen) {
  auto file = Open("Африка\r\n e g a \r\n\r\nEAFR{Африка}\r\n");
  // The fallback "-" turns a missing title into an ordinary mismatch.
  EXPECT_EQ(ToUtf8(ReadOfferedTitle(file, 8).value_or("-")), "Африка");
  file = Open("Африка\r\nEGA\r\n");
  EXPECT_FALSE(ReadOfferedTitle(file, 6));
  file = Open("Африка");
  EXPECT_FALSE(ReadOfferedTitle(file, 8)) << "a file that ends after its title has an empty line 2";
}

TEST_F(MapSetFile, EveryLineAfterLineThreeIsATask) {
  const std::string long80(80, 'T');
  auto file = Open("Европа\r\nEGA\r\nnot a refusal\r\nEEUR{Вся Европа}\r\nEEURNO {" + long80 + "}\r\n\r\n");
  const MapSetTasks read = ReadMapSetTasks(file);
  EXPECT_FALSE(read.refusal);
  ASSERT_EQ(read.tasks.size(), 3u);
  EXPECT_EQ(read.tasks[0].name, "EEUR");
  EXPECT_EQ(ToUtf8(read.tasks[0].title), "Вся Европа");
  // The prefix "EEURNO {" takes 8 of the 79 characters, which leaves 71 of the 80 letters. The
  // closing brace is cut off too, so the title ends with the line.
  EXPECT_EQ(read.tasks[1].title, std::string(79 - 8, 'T')) << "lines are read up to 79 characters";
  EXPECT_EQ(read.tasks[2].name, "") << "a blank last line is a task of its own";
  EXPECT_EQ(read.tasks[2].title, "");
}

// The refusal is the text after the star. Line four would parse as a task, yet the task list stays
// empty.
TEST_F(MapSetFile, StarOnLineThreeRefusesTheMapSet) {
  auto file = Open("Азия\r\nEGA\r\n*Каpта ещё не готова\r\nEASI{Азия}\r\n");
  const MapSetTasks read = ReadMapSetTasks(file);
  EXPECT_EQ(ToUtf8(read.refusal.value_or("-")), "Каpта ещё не готова");
  EXPECT_TRUE(read.tasks.empty());
}

// Line three blank, line three absent and an empty file must all end without a task made from
// nothing.
TEST_F(MapSetFile, ThreeLinesHaveNoTask) {
  for (const char* text : {"Азия\r\nEGA\r\n\r\n", "Азия\r\nEGA\r\n", ""}) {
    auto file = Open(text);
    EXPECT_TRUE(ReadMapSetTasks(file).tasks.empty()) << text;
  }
}

// A plain name has one to eight characters. Dots, colons and slashes are refused because they
// could lead to another extension, drive or directory; blanks, wildcards and bytes beyond ASCII
// are refused as well.
TEST(SafeFileNames, OnlyPlainBaseNamesAreUsed) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"EAFRNO", true}, {"eafrno", true}, {"A-B_C$~!", true}, {"12345678", true}, {"", false},
      {"123456789", false}, {"..", false}, {"A.KOR", false}, {"C:EAFR", false}, {"..\\EAFR", false},
      {"/ETC", false},  {"SUB\\X", false}, {"A B", false}, {"A*", false}, {"A?", false}, {"\x8F\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsPlainBaseName(c.name), c.plain) << c.name;
}

}  // namespace
}  // namespace velta
