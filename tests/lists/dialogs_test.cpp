/*
 * Runs the dialogs and the list windows on a scripted host and checks their answers, their
 * geometry and what they leave behind. Each test builds a GraphicsHost from arguments, an input
 * script and a mouse flag, then calls StartWindows before it touches a window. The dialogs take
 * their input from that script, so a test that waits for an answer has to supply the key or click
 * that ends the wait. Window stack, heap, colours and command fields are shared state, which
 * several tests compare before and after. Menus and scroll lists outlive their windows: the window
 * is closed or released first, then the list is freed.
 */
#include "lib/lists/dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "tests/lists/lists_host.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using namespace velta::literals;
using testing::Click;
using testing::GraphicsHost;
using testing::Keys;
using testing::MakeSetup;
using testing::Move;

// Letters answer at once in either case, while Enter and F10 take the marked button. The box opens
// with yes marked, so "Right Enter" is no and "Right Left Enter" is yes again. Esc gives no
// answer: after "Esc Enter" the result is still yes.
TEST(AskYesNo, AnswersByKey) {
  struct Case {
    std::string keys;
    bool yes;
  } cases[] = {
      {"key j\n", true},         {"key J\n", true},         {"key n\n", false},
      {"key N\n", false},        {"key Esc Enter\n", true}, {"key Right Enter\n", false},
      {"key Esc Esc n\n", false}, {"key Right F10\n", false}, {"key Right Left Enter\n", true},
  };
  for (const Case& c : cases) {
    GraphicsHost g(MakeSetup({"CGA"}, c.keys, false));
    g.StartWindows();
    // Measured after StartWindows, so the comparison below covers just what the dialog itself
    // takes and must give back.
    const std::size_t heap = platform::TheHost().heap.Used();
    bool ok = false;
    EXPECT_EQ(AskYesNo(100, 100, "Ты хочешь закончить?"_cp866, ok), c.yes) << c.keys;
    EXPECT_TRUE(ok);
    EXPECT_EQ(StackDepth(), 0);
    EXPECT_EQ(CurrentWindow(), nullptr);
    EXPECT_EQ(platform::TheHost().heap.Used(), heap);
    EXPECT_NE(g.Trace().find("Ты хочешь закончить?"), std::string::npos);
  }
}

// The first click lands inside the box near its corner, the second far outside it; neither may
// answer, and the N does. The box changes command fields, colours and text alignment for its own
// use, so the caller's settings must be back afterwards and the continue field must not stay
// enabled.
TEST(AskYesNo, ClicksBesideTheButtonsKeepTheBoxOpenAndTheFieldsComeBack) {
  GraphicsHost g(MakeSetup({}, Move(104, 104) + Click() + Move(600, 300) + Click() + Keys("N"), true));
  g.StartWindows();
  OpenHelpLine();
  EnableField(kExitField);
  EnableField(kHelpField);
  const NewWindowSettings colours = NewWindowColours();
  bool ok = false;
  EXPECT_FALSE(AskYesNo(100, 100, "Ты хочешь закончить?"_cp866, ok));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(FieldEnabled(kExitField));
  EXPECT_TRUE(FieldEnabled(kHelpField));
  EXPECT_FALSE(FieldEnabled(kContinueField));
  EXPECT_EQ(NewWindowColours().back, colours.back);
  EXPECT_EQ(NewWindowColours().frame, colours.frame);
  EXPECT_EQ(TextVAlign(), Align::Baseline);
}

// A false result alone could be a real no; `ok` tells the two apart. It starts as true here so
// that the test sees the call clear it.
TEST(AskYesNo, WithoutMemoryForTheWindowTheAnswerIsNo) {
  GraphicsHost g(MakeSetup({}, "", false));
  g.StartWindows();
  // Leaves 700 bytes of the block that MaxAvail reports, too little for the window.
  platform::TheHost().heap.Allocate(platform::TheHost().heap.MaxAvail() - 700);
  bool ok = true;
  EXPECT_FALSE(AskYesNo(100, 100, "?", ok));
  EXPECT_FALSE(ok);
}

TEST(ShowNotice, WaitsForAKeyAndClosesItsWindow) {
  GraphicsHost g(MakeSetup({}, "key x\n", false));
  g.StartWindows();
  ShowNotice("Файл сохpанён"_cp866);
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_NE(g.Trace().find("Файл сохpанён"), std::string::npos);
  // The key that ended the wait must be used up, or the next prompt would take it as its own
  // answer.
  EXPECT_FALSE(KeyWaiting());
}

// ShowNotice has no `ok` to report with, so lack of memory ends the program with exit code 0 after
// a message.
TEST(ShowNotice, WithoutMemoryTheProgramEnds) {
  GraphicsHost g(MakeSetup({}, "key x\n", false));
  g.StartWindows();
  platform::TheHost().heap.Allocate(platform::TheHost().heap.MaxAvail() - 700);
  EXPECT_EQ(testing::HaltCode([] { ShowNotice("x"); }), 0);
  EXPECT_NE(g.Out().find("Minnet är slut, kan inte fortsätta"), std::string::npos);
}

// The script is empty because this call waits for no input. The window stays current, and closing
// it is the caller's task.
TEST(MessageWindow, StaysOpen) {
  GraphicsHost g(MakeSetup({}, "", false));
  g.StartWindows();
  bool ok = false;
  MessageWindow(50, 50, "Подожди"_cp866, ok);
  ASSERT_TRUE(ok);
  EXPECT_NE(CurrentWindow(), nullptr);
  EXPECT_NE(g.Trace().find("Подожди"), std::string::npos);
  CloseWindow();
  EXPECT_EQ(StackDepth(), 0);
}

// A button added below takes the bottom place at y 0 and lifts the earlier ones by one character
// height. After three buttons the first stands at 2 * h and the third at 0, while the numbers
// still run from top to bottom, as the `down` link from 1 to 2 shows.
TEST(DialogButtons, BelowAndRight) {
  GraphicsHost g(MakeSetup({}, "key Down Enter\n", false));
  g.StartWindows();
  const Int16 h = CharHeight();
  ItemList column;
  InitItemList(column);
  for (const char* t : {"A", "B", "C"}) AddButtonBelow(column, t);
  EXPECT_EQ(GetItem(column, 1)->box.y1, 2 * h);
  EXPECT_EQ(GetItem(column, 1)->textAt.y, 2 * h + CharBase());
  EXPECT_EQ(GetItem(column, 3)->box.y1, 0);
  EXPECT_EQ(GetItem(column, 1)->down, 2);
  DrawItemList(column);
  SelectFromList(column);
  EXPECT_EQ(column.current, 2);
  FreeItemList(column);

  ItemList row;
  InitItemList(row);
  AddButtonRight(row, "One");
  AddButtonRight(row, "Two");
  EXPECT_EQ(GetItem(row, 1)->box.x1, 0);
  // Neighbours in a row touch: the next box starts one pixel after the last one ends.
  EXPECT_EQ(GetItem(row, 2)->box.x1, GetItem(row, 1)->box.x2 + 1);
  EXPECT_EQ(GetItem(row, 1)->right, 2);
  EXPECT_EQ(GetItem(row, 2)->left, 1);
  FreeItemList(row);
}

TEST(MenuWindow, FitsTheButtonsAndTheTitle) {
  GraphicsHost g(MakeSetup({}, "", false));
  g.StartWindows();
  ItemList menu;
  InitItemList(menu);
  for (const char* t : {"Первый", "Второй"}) AddButtonBelow(menu, t);
  bool ok = false;
  OpenMenuWindow(menu, "", 40, 40, ok);
  ASSERT_TRUE(ok);
  // Height without a title, the measure for both windows below: a title adds one text line and one
  // pixel, and a window in the caller's own record must come out the same.
  const Int16 plain = WindowHeight(*CurrentWindow());
  EXPECT_TRUE(menu.markerShown);
  CloseWindow();
  OpenMenuWindow(menu, "Меню"_cp866, 40, 40, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(WindowHeight(*CurrentWindow()), plain + CharHeight() + 1);
  CloseWindow();

  // This record belongs to the caller, so the window is hidden and then released instead of being
  // closed with CloseWindow.
  WindowRecord w;
  ShowMenuIn(w, menu, "", 40, 40, ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(w.visible);
  EXPECT_EQ(CurrentWindow(), &w);
  EXPECT_EQ(WindowHeight(w), plain);
  HideWindow(w);
  ReleaseWindow(w);
  FreeItemList(menu);
}

// At most ten rows are shown: 25 lines give 10 rows and a scroll bar, 4 lines give 4 rows and
// none. The text is the same in both cases, so the greater width of the first window comes from
// the bar.
TEST(ScrollListWindow, RowsAndScrollBar) {
  GraphicsHost g(MakeSetup({}, "", false));
  g.StartWindows();
  struct Case {
    int lines;
    Int16 rows;
  } cases[] = {{25, 10}, {4, 4}};
  Int16 widths[2] = {};
  int i = 0;
  for (const Case& c : cases) {
    ScrollList s;
    InitScrollList(s);
    for (int n = 0; n < c.lines; ++n) AddLine(s, "country");
    bool ok = false;
    OpenScrollListWindow(s, "", 10, 10, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(s.view.rows, c.rows);
    // Rows are stacked up from y 0, so the first line's box ends at rows * h - 1; for ten rows
    // that is 10 * h - 1.
    EXPECT_EQ(GetItem(s.list, 1)->box.y2 + 3, c.rows * CharHeight() + 2);
    widths[i++] = static_cast<Int16>(CurrentWindow()->rect.x2 - CurrentWindow()->rect.x1);
    CloseWindow();
    FreeScrollList(s);
  }
  EXPECT_GT(widths[0], widths[1]);

  ScrollList s;
  InitScrollList(s);
  AddLine(s, "one");
  WindowRecord w;
  bool ok = false;
  ShowScrollListIn(w, s, "Файлы"_cp866, 10, 10, ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(w.visible);
  EXPECT_TRUE(s.list.markerShown);
  HideWindow(w);
  ReleaseWindow(w);
  FreeScrollList(s);
}

// A list window never grows wider than the screen, whatever its lines: the
// lines are cut to what it holds, with a mark where letters are lost.
TEST(ScrollListWindow, NeverWiderThanTheScreen) {
  // The screen holds 78 characters of a line. A line of 79 keeps 75 and gets three dots; with a
  // scroll bar there is room for 76, so 73 and the dots. The last text has 70 letters and 9
  // blanks: the cut takes one blank and no letter, so no dots appear.
  const std::string long78(78, 'x'), long79 = std::string(78, 'y') + "z";
  const std::string blanksLost = std::string(70, 'w') + std::string(9, ' ');
  const struct {
    const char* what;
    int lines;
    std::string line, shown;
  } cases[] = {
      {"ten lines of 78 fit as they are", 10, long78, long78},
      {"eleven lines of 78 and the scroll bar", 11, long78, std::string(73, 'x') + "..."},
      {"a line of 79", 3, long79, std::string(75, 'y') + "..."},
      {"only blanks beyond the screen", 3, blanksLost, blanksLost.substr(0, 78)},
  };
  for (const char* screen : {"EGA", "CGA"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(screen) + ": " + c.what);
      GraphicsHost g(MakeSetup({screen}, "", false));
      g.StartWindows();
      ScrollList s;
      InitScrollList(s);
      for (int n = 0; n < c.lines; ++n) AddLine(s, c.line);
      bool ok = false;
      SetWindowAnchor(Anchor::Centre, Anchor::Centre);
      // The expected -1 stands for a call that returned without halting the program.
      EXPECT_EQ(testing::HaltCode([&] { OpenScrollListWindow(s, "Данные"_cp866, ScreenX(0), ScreenY(0), ok); }), -1);
      ResetWindowAnchor();
      ASSERT_TRUE(ok);
      EXPECT_GE(CurrentWindow()->rect.x1, 0);
      EXPECT_LT(CurrentWindow()->rect.x2, ScreenWidth());
      EXPECT_EQ(GetItem(s.list, c.lines)->text, c.shown);
      CloseWindow();
      FreeScrollList(s);
    }
  }
}

}  // namespace
}  // namespace velta
