// Reading the chosen task's coordinate file with the "Жди" window, and the
// warnings for a faulty one.
#include "game/image/coordinate_file.h"

#include <gtest/gtest.h>

#include "game/image/mapset_choice.h"
#include "lib/windows/doserrors.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "tests/support/game_run.h"

namespace velta {
namespace {

using testing::GameDrive;
using testing::RunGamePiece;
using testing::TextsWith;

// The tasks of the one map set of the drive, in the order of its task list.
constexpr const char* kTasks[] = {"GOOD", "MISSING", "NOHEAD", "BADX", "BADY", "MANY", "SUB\\GOOD", "C:GOOD"};

// Writes one map set and a coordinate file for each kind of outcome; MISSING gets no file at all.
// A number takes three characters after "x:" or "y:" and may not end in a blank, so "x: 10" is
// good while "x:10 " in BADX and "y:20 " in BADY are faulty.
void WriteDrive(const GameDrive& c) {
  std::string kar = "Европа\r\nEGA\r\n\r\n";
  // Each task line is the file name followed by its title in braces; here both are the same.
  for (const char* task : kTasks) kar += std::string(task) + "{" + task + "}\r\n";
  c.WriteCp866("EGAEUR.KAR", kar);
  const std::string header = "0\r\n0\r\n400\r\n300\r\n";
  const std::string good = header + "01 Албания x: 10 y: 20\r\n02*Кипp x: 50 y: 60 x: 55 y: 66\r\n";
  c.WriteCp866("GOOD.KOR", good);
  // This file exists, but a task name with a path must still be reported as not found.
  c.WriteCp866("SUB/GOOD.KOR", good);
  c.WriteCp866("NOHEAD.KOR", "0\r\n0\r\nширина\r\n300\r\n");
  c.WriteCp866("BADX.KOR", header + "01 Албания x:10  y: 20\r\n");
  c.WriteCp866("BADY.KOR", header + "01 Албания x: 10 y:20 \r\n");
  std::string many = header;
  // One country more than the table's 50 entries.
  for (int i = 0; i < 51; ++i) many += "01 Land " + std::to_string(i + 10) + " x: 10 y: 10\r\n";
  c.WriteCp866("MANY.KOR", many);
}

// The error text is in the DOS code page, while the trace is compared as UTF-8.
std::string IoWarning(const std::string& task, int code) {
  return "Ошибка в " + task + ".KOR: " + ToUtf8(DosErrorText(code));
}

TEST(ReadCoordinateFile, ReadsTheChosenTaskOrWarns) {
  GameDrive c;
  WriteDrive(c);
  const struct {
    const char* task;
    bool read;
    std::string warning;
    bool waitShown;
  } cases[] = {
      {"GOOD", true, "", true},
      {"MISSING", false, IoWarning("MISSING", 2), false},
      {"NOHEAD", false, IoWarning("NOHEAD", 106), true},
      {"BADX", false, "Ошибка в кооpдинатном файле, (x)", true},
      {"BADY", false, "Ошибка в кооpдинатном файле, (y)", true},
      {"MANY", false, "Ошибка в кооpдинатном файле, (x)", true},
      {"SUB\\GOOD", false, IoWarning("SUB\\GOOD", 2), false},
      {"C:GOOD", false, IoWarning("C:GOOD", 2), false},
  };
  // The index is also the number of Down keys, so the cases must stand in the order of kTasks.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& k = cases[i];
    SCOPED_TRACE(k.task);
    // The first Enter takes the map set, the second the task after its Down keys, and the last one
    // is there to close a warning. For NOHEAD, index 2, the middle line is "key Down Down Enter".
    std::string keys = "key Enter\nkey";
    for (std::size_t d = 0; d < i; ++d) keys += " Down";
    keys += " Enter\nkey Enter\n";
    // Starts as the opposite of the expected result, so a piece that never gets to the reading
    // fails.
    bool read = !k.read;
    std::string task;
    int depthBefore = -1, depthRead = -1, depthAfter = -1;
    Word count = 0;
    const auto r = RunGamePiece({"EGA", "--no-mouse", "--data-dir=" + c.path()}, keys, [&] {
      ASSERT_TRUE(ChooseMapSet() && ChooseTask());
      task = ChosenTask();
      MapCountryTable table;
      depthBefore = testing::OpenWindowsBesidesHelpLine();
      read = ReadCoordinateFile(table);
      depthRead = testing::OpenWindowsBesidesHelpLine();
      count = table.count;
      // Also called after a failed reading, where no window is left and the depth must not change.
      CloseWaitWindow();
      depthAfter = testing::OpenWindowsBesidesHelpLine();
      ClearCountryTable(table);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(task, k.task);
    EXPECT_EQ(read, k.read);
    EXPECT_EQ(depthRead, depthBefore + (k.read ? 1 : 0)) << "the Жди window stays open only after a reading";
    EXPECT_EQ(depthAfter, depthBefore);
    const auto wait = TextsWith(r.trace, "Жди");
    // The window appears once the file is open: error 2 comes before that, while error 106, a bad
    // number in the header, comes after it.
    EXPECT_EQ(wait.size(), k.waitShown ? 1u : 0u);
    if (k.read) {
      EXPECT_EQ(count, 2);
    }
    if (!k.warning.empty()) {
      const auto warning = TextsWith(r.trace, k.warning);
      ASSERT_EQ(warning.size(), 1u) << r.trace;
      if (k.waitShown) {
        // The wait window has to be drawn before the warning that replaces it.
        EXPECT_LE(wait[0].t, warning[0].t);
      }
    }
  }
}

}  // namespace
}  // namespace velta
