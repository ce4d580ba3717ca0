/*
 * Tests window variables: their margins, borders, titles, clearing and saved images, and what
 * their failures do. FramesTest starts the graphics modules and the window variables and clears
 * the screen, so that untouched pixels read 0. Drawing goes to the current WindowVar, which Make
 * selects, and the tests read margins and pixels back, with y counted upward. Failures that end
 * the program are tested on separate hosts, where HaltCode catches the Halt.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/frames.h"
#include "platform/codepage.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using namespace velta::literals;
using testing::GraphicsHost;
using testing::ScreenPixel;
using testing::ScreenPixels;
using testing::HaltCode;
using testing::HostSetup;

using Pixels = std::vector<Byte>;



HostSetup AnsweringEnter() {
  HostSetup setup;
  // A failing call prints "Tryck <Enter>" before it halts, and this is the key that answers it.
  setup.script = "key Enter\n";
  return setup;
}

// The graphics modules and the frames started, the screen cleared to 0.
class FramesTest : public ::testing::Test {
 protected:
  FramesTest() : g_(AnsweringEnter()) {
    g_.StartGraphics();
    InitWindowVars();
    ClearScreen();
  }

  // A WindowVar at (x, y), width × height, made current.
  WindowVar* Make(Int16 x, Int16 y, Int16 width, Int16 height) {
    WindowVar* wv = nullptr;
    bool ok = false;
    NewWindow(wv, x, y, width, height, ok);
    EXPECT_TRUE(ok);
    // Drawing therefore goes to the window made last; a test with two must select the earlier one
    // again.
    SelectWindowVar(wv);
    return wv;
  }

  // Groups the margins so that one comparison covers all four; expected values are listed left,
  // right, bottom, top.
  struct Margins {
    Int16 left, right, bottom, top;
    friend bool operator==(const Margins&, const Margins&) = default;
  };
  static Margins MarginsOf(const WindowVar& wv) {
    return {wv.leftMargin, wv.rightMargin, wv.bottomMargin, wv.topMargin};
  }

  GraphicsHost g_;
};

TEST(WindowErrorTexts, SwedishLettersAreCodePage437AndOtherCodesHaveNoText) {
  // In code page 437 \x94 is ö, \x86 is å and \x84 is ä. The letter after each lies outside a to
  // f, or it would be read as part of the hex escape.
  EXPECT_EQ(WindowErrorText(121), "NewWindow: Felaktig f\x94nsterdef");
  EXPECT_EQ(WindowErrorText(140), "SetWorld: F\x86r ej anropas i fullsk\x84rmsmod");
  EXPECT_EQ(WindowErrorText(122), "MoveWindow: F\x94nster utanf\x94r sk\x84rm");
  for (Word code : {0, 119, 126, 142, 990}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(WindowErrorText(code), "");
  }
}

// What ends the program with checking on, and what checking off leaves.
struct FailureCase {
  const char* what;
  std::function<void()> fail;
  std::string line;  // as the console shows it
};

TEST(FrameFailures, EndTheProgramWithTheirMessageWhileCheckingIsOn) {
  // The cases below capture these by reference and read them only when called, after NewWindow has
  // filled them in for that case's host.
  WindowVar* narrow = nullptr;
  WindowVar* low = nullptr;
  WindowVar* slim = nullptr;
  const FailureCase cases[] = {
      {"border on an inner area 1 pixel wide",
       [&] {
         SelectWindowVar(narrow);
         bool ok = false;
         // Margins of 1 on both sides leave 3 - 2 = 1 pixel, too narrow for a border that takes a
         // column on the left and one on the right.
         AdjustFrame(1, 1, 0, 0, ok);
         DrawBorder();
       },
       "Fel 130 (DrawBorder: Ram ryms inte)"},
      {"title wider than the window", [&] { SelectWindowVar(slim); WriteTitle(std::string(20, 'W'), 2); },
       "Fel 136 (WriteTitle: Titel för lång)"},
      {"title strip higher than the window", [&] { SelectWindowVar(low); WriteTitle("W", 2); },
       "Fel 135 (WriteTitle: Titel för hög)"},
      {"negative margin",
       [&] {
         SelectWindowVar(low);
         bool ok = false;
         AdjustFrame(-1, 0, 0, 0, ok);
       },
       "Fel 124 (AdjustFrame: Felaktiga parametrar)"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A halt ends the run on its host, so each case gets a new one.
    GraphicsHost g(AnsweringEnter());
    g.StartGraphics();
    InitWindowVars();
    bool ok = false;
    NewWindow(narrow, 100, 100, 3, 50, ok);
    NewWindow(low, 200, 100, 100, 10, ok);
    NewWindow(slim, 400, 100, 40, 50, ok);
    EXPECT_EQ(HaltCode(c.fail), 1);
    EXPECT_NE(g.Out().find("\a" + c.line + "\nTryck <Enter>"), std::string::npos) << g.Out();
  }
}

TEST_F(FramesTest, FailuresWithCheckingOffReportNothingAndChangeNothing) {
  WindowVar* narrow = Make(100, 100, 3, 50);
  bool ok = false;
  AdjustFrame(1, 1, 0, 0, ok);
  WindowVar* low = Make(200, 100, 100, 10);
  // Taken after both windows are set up, so any difference later comes from the failing calls
  // alone.
  const Pixels before = ScreenPixels();
  PaintErrorsOff();
  SelectWindowVar(narrow);
  DrawBorder();
  EXPECT_EQ(MarginsOf(*narrow), (Margins{1, 1, 0, 0}));
  SelectWindowVar(low);
  WriteTitle(std::string(20, 'W'), 2);
  WriteTitle("W", 2);
  AdjustFrame(-1, 0, 0, 0, ok);
  EXPECT_FALSE(ok);
  // 60 + 41 = 101 is one more than the window's width of 100. The margins must stay at 0 and not
  // take the part that would fit.
  AdjustFrame(60, 41, 0, 0, ok);
  EXPECT_FALSE(ok);
  PaintErrorsOn();
  EXPECT_EQ(MarginsOf(*low), (Margins{0, 0, 0, 0}));
  EXPECT_EQ(ScreenPixels(), before);
  EXPECT_EQ(g_.Out(), "");
}

TEST_F(FramesTest, BorderTwiceDrawsNestedRectangles) {
  WindowVar* wv = Make(40, 20, 16, 10);
  SetColorIndex(5);
  DrawBorder();
  DrawBorder();
  // Each border takes one pixel on every side and the next goes inside it: 16 - 4 = 12 wide and 10
  // - 4 = 6 high, starting at (40 + 2, 20 + 2).
  EXPECT_EQ(MarginsOf(*wv), (Margins{2, 2, 2, 2}));
  EXPECT_EQ(InnerWidth(), 12);
  EXPECT_EQ(InnerHeight(), 6);
  EXPECT_EQ(WindX(), 42);
  EXPECT_EQ(WindY(), 22);
  // Rows from the top: both rings, then the untouched middle.
  auto row = [](int y) {
    std::string text;
    // One digit for each pixel makes a mismatch readable as a row; this suits colour indices 0 to
    // 9.
    for (int x = 40; x < 56; ++x) text += static_cast<char>('0' + ScreenPixel(x, y));
    return text;
  };
  EXPECT_EQ(row(29), "5555555555555555");
  EXPECT_EQ(row(28), "5555555555555555");
  EXPECT_EQ(row(27), "5500000000000055");
  EXPECT_EQ(row(21), "5555555555555555");
  EXPECT_EQ(row(20), "5555555555555555");
}

TEST_F(FramesTest, TitleIsCentredOnItsStripAndTheTopMarginMovesDown) {
  WindowVar* wv = Make(80, 40, 200, 60);
  SetColorIndex(14);
  WriteTitle("MM", 2);
  EXPECT_EQ(MarginsOf(*wv), (Margins{0, 0, 0, CharHeight()}));
  // Half of the space the title leaves free. With characters 8 wide it would be (200 - 16) / 2 =
  // 92, putting the letters at x 172 to 187.
  const int c = (200 - 2 * CharWidth('M')) / 2;
  int yellow = 0;
  for (int y = 100 - CharHeight(); y < 100; ++y) {
    for (int x = 80; x < 280; ++x) {
      const Byte p = ScreenPixel(x, y);
      // The strip is filled with 2, the colour passed to WriteTitle, and the letters use the
      // current colour 14.
      EXPECT_TRUE(p == 2 || p == 14);
      if (p == 14) {
        ++yellow;
        EXPECT_GE(x, 80 + c);
        EXPECT_LT(x, 80 + c + 2 * CharWidth('M'));
      }
    }
  }
  // Without this a strip with no letters on it would pass.
  EXPECT_GT(yellow, 0);
  EXPECT_EQ(ScreenPixel(100, 100 - CharHeight() - 1), 0);
  // Filling the strip in colour 2 must not change the caller's drawing colour.
  EXPECT_EQ(GetColorIndex(), 14);
}

TEST_F(FramesTest, ClearFrameFillsTheInnerWindowAndMakesItTheBackground) {
  Make(80, 40, 32, 16);
  bool ok = false;
  AdjustFrame(8, 8, 4, 4, ok);
  SetColorIndex(3);
  ClearFrame(driver::kCheckerPattern);
  EXPECT_EQ(GetBackground(), 3);
  // With a left margin of 8 the inner window starts at x = 88, so x = 87 is the last margin column
  // and must stay clear.
  EXPECT_EQ(ScreenPixel(80 + 7, 40 + 4), 0);
  int set = 0;
  for (int x = 88; x < 104; ++x) set += ScreenPixel(x, 48) == 3;
  // The inner row runs from 88 to 103, 16 pixels, and the checker pattern sets half of them.
  EXPECT_EQ(set, 8);
}

TEST_F(FramesTest, NewWindowFailuresLeaveNothingBehindAndAreNeverShown) {
  auto& heap = g_.host().heap;
  const std::size_t used = heap.Used();
  // Starts the pointer off as non-null, so the null checks below prove that NewWindow itself
  // resets it on failure.
  WindowVar stale;
  WindowVar* wv = &stale;
  bool ok = true;
  NewWindow(wv, 600, 0, 100, 100, ok);  // reaches past the right edge
  EXPECT_FALSE(ok);
  EXPECT_EQ(wv, nullptr);
  EXPECT_EQ(heap.Used(), used);
  // Leaves at most kWindowVarSize bytes to be had in one piece, which must not be enough for
  // another window.
  heap.Allocate(heap.MaxAvail() - kWindowVarSize);
  NewWindow(wv, 0, 0, 100, 100, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(wv, nullptr);
  // Checking is still on, yet neither failure halted or printed: NewWindow reports through `ok`
  // alone and leaves the decision to its caller.
  EXPECT_TRUE(PaintErrorsActive());
  EXPECT_EQ(g_.Out(), "");
}

TEST(FrameFailures, StartingWithoutMemoryEndsTheProgram) {
  GraphicsHost g(AnsweringEnter());
  g.StartGraphics();
  // Filled only after StartGraphics, so that InitWindowVars is the first to run short. Unlike a
  // plain NewWindow, it cannot go on without its window and halts.
  g.host().heap.Allocate(g.host().heap.MaxAvail() - kWindowVarSize);
  EXPECT_EQ(HaltCode([] { InitWindowVars(); }), 1);
  EXPECT_NE(g.Out().find("Fel 120 (NewWindow: windowvariabel ryms ej)"), std::string::npos);
}

TEST_F(FramesTest, RememberedFullScreenOutputIsRestored) {
  WindowVar* a = Make(80, 40, 100, 50);
  WindowVar* b = Make(200, 40, 100, 50);
  SelectWindowVar(a);
  SetFullScreen();
  WindowVar* remembered = RememberWindowVar();
  EXPECT_EQ(remembered, a);
  SelectWindowVar(b);
  // Selecting b returns to window coordinates, so full-screen output goes with the remembered
  // selection and does not carry over to other windows.
  EXPECT_EQ(WindX(), 200);
  SelectWindowVar(remembered);
  EXPECT_TRUE(IsFullScreen());
  EXPECT_EQ(CurrentWindowVar(), a);
  SelectWindowVar(ScreenWindowVar());
  EXPECT_TRUE(IsFullScreen());
}

TEST_F(FramesTest, SavedImagesComeBackAndDisposingReleasesEverything) {
  auto& heap = g_.host().heap;
  const std::size_t used = heap.Used();
  WindowVar* wv = Make(80, 40, 100, 50);
  SetColorIndex(6);
  ClearViewPort();
  const Pixels drawn = ScreenPixels();
  bool ok = false;
  SaveWindow(ok);
  EXPECT_TRUE(ok);
  SaveBackground(ok);
  EXPECT_TRUE(ok);
  SetColorIndex(1);
  ClearViewPort();
  RestoreWindow();
  // Restoring uses the saved image up, so its handle is back to 0.
  EXPECT_EQ(wv->savedWindow, 0u);
  EXPECT_EQ(ScreenPixels(), drawn);
  // The saved background was never restored and is still held; the heap returns to `used` only if
  // disposing releases it along with the variable.
  DisposeWindowVar(wv);
  EXPECT_EQ(wv, nullptr);
  EXPECT_EQ(heap.Used(), used);
}

}  // namespace
}  // namespace velta
