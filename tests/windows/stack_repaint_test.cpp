/*
 * Checks that hiding, raising, moving and retitling windows repaints just what is needed, mostly
 * by comparing the screen with a fresh drawing of the windows that should be visible. Such tests
 * run their steps inside a block, keep copies of the pixels, and compare after the block, because
 * FreshDrawing starts a screen of its own. The long-lived records belong to the test and are
 * released before they go out of scope, since the window stack refers to them by address.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/windows/stack_fixture.h"

namespace velta {
namespace {

using namespace stacktest;

// Long-lived windows: hide and show

// A scenario step on the windows A, B, C: show or hide one of them.
struct Step {
  // LongLived treats a value other than 's' as hide.
  char op;  // 's' show, 'h' hide
  // Index into the scenario's layouts, used without a range check; 0 prints as A.
  int window;
};

// The name in what also becomes the suffix of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct ScenarioCase {
  const char* what;
  std::vector<Layout> layouts;
  std::vector<Step> steps;
};
// GoogleTest finds PrintTo by the argument's type and prints the short name instead of the raw
// bytes.
void PrintTo(const ScenarioCase& c, std::ostream* os) { *os << c.what; }


// The steps up to and including upTo, which must be a valid index. Steps {'s', 0}, {'h', 1} with
// upTo 1 give "sA hB ".
std::string Describe(const std::vector<Step>& steps, std::size_t upTo) {
  std::string text;
  for (std::size_t i = 0; i <= upTo; ++i) text += std::string(1, steps[i].op) + static_cast<char>('A' + steps[i].window) + " ";
  return text;
}

class LongLived : public ::testing::TestWithParam<ScenarioCase> {};

// After every step the screen equals a fresh drawing of the visible
// windows in the order of the stack.
TEST_P(LongLived, HideAndShowGiveAFreshDrawingOfTheVisibleWindows) {
  const ScenarioCase& c = GetParam();
  // screens and expected grow by one entry per step, so index i means the state after step i in
  // both.
  std::vector<Pixels> screens;
  std::vector<std::vector<Layout>> expected;
  {
    WindowScreen s;
    // The vector must keep its size from here on: the stack hands back addresses of these records,
    // and growing would move them.
    std::vector<WindowRecord> windows(c.layouts.size());
    for (std::size_t i = 0; i < windows.size(); ++i) Define(windows[i], c.layouts[i]);
    for (const Step& step : c.steps) {
      if (step.op == 's') {
        ShowWindow(windows[step.window]);
      } else {
        HideWindow(windows[step.window]);
      }
      screens.push_back(ScreenPixels());
      std::vector<Layout> visible;
      // Index 0 is the bottom of the stack, the same order in which FreshDrawing paints, so later
      // windows cover earlier ones.
      for (int i = 0; i < StackDepth(); ++i) {
        const WindowRecord* w = StackWindow(i);
        // Hidden windows can still be listed by the stack and are skipped. The distance from the
        // first record is the window's index, which holds because no other windows are opened
        // here.
        if (w->visible) visible.push_back(c.layouts[static_cast<std::size_t>(w - windows.data())]);
      }
      expected.push_back(visible);
    }
    for (auto& w : windows) ReleaseWindow(w);
  }
  for (std::size_t i = 0; i < screens.size(); ++i) {
    SCOPED_TRACE(Describe(c.steps, i));
    EXPECT_EQ(Differences(screens[i], FreshDrawing({}, expected[i])), 0u);
  }
}

// B covers columns 160 to 479 and so overlaps both A (0 to 319) and C (400 to 639), while A and C
// never meet. Hiding or raising B therefore touches both neighbours.
const std::vector<Layout> kThree = {
    {"A", 0, 0, 320, 200}, {"B", 160, 80, 320, 200}, {"C", 400, 40, 240, 160}};

// The orders differ in whether a window is hidden from the top, from below, or raised while
// covered. Hiding one that has others over it can leave those without a saved background, and
// hiding them later then needs a repaint.
INSTANTIATE_TEST_SUITE_P(
    Orders, LongLived,
    ::testing::Values(
        ScenarioCase{"topDown", kThree, {{'s', 0}, {'s', 1}, {'s', 2}, {'h', 2}, {'h', 1}, {'h', 0}}},
        ScenarioCase{"bottomUp", kThree, {{'s', 0}, {'s', 1}, {'s', 2}, {'h', 0}, {'h', 1}, {'h', 2}}},
        ScenarioCase{"middleFirst", kThree, {{'s', 0}, {'s', 1}, {'s', 2}, {'h', 1}, {'s', 1}, {'h', 0}, {'s', 0}}},
        ScenarioCase{"raiseCovered", kThree, {{'s', 0}, {'s', 1}, {'s', 2}, {'s', 0}, {'s', 1}, {'h', 1}, {'h', 0}}},
        ScenarioCase{"raiseAfterHideBelow", kThree, {{'s', 0}, {'s', 1}, {'h', 0}, {'s', 0}, {'s', 1}, {'h', 1}}},
        ScenarioCase{"noBackgroundLeft", kThree, {{'s', 0}, {'s', 1}, {'s', 2}, {'h', 1}, {'h', 2}, {'s', 2}, {'h', 2}}}),
    [](const auto& info) { return std::string(info.param.what); });

// Random hides and shows of four long-lived windows mixed with nested
// boxes opened and closed over them.
TEST(LongLived, RandomOrdersGiveAFreshDrawingOfTheVisibleWindows) {
  // D covers columns 240 to 439 and rows 160 to 279, which makes it overlap the other three.
  const std::vector<Layout> layouts = {{"A", 0, 0, 320, 200}, {"B", 160, 80, 320, 200}, {"C", 400, 40, 240, 160},
                                   {"D", 240, 160, 200, 120}};
  // The seed fixes the sequence, so the seed and step list in a failure message are enough to
  // replay it.
  for (unsigned seed = 0; seed < 30; ++seed) {
    std::mt19937 random(seed);
    std::vector<Pixels> screens;
    std::vector<std::vector<Layout>> expected;
    std::vector<std::string> log;
    {
      WindowScreen s;
      std::vector<WindowRecord> windows(layouts.size());
      for (std::size_t i = 0; i < windows.size(); ++i) Define(windows[i], layouts[i]);
      // Nested boxes in opening order with the layout asked for; the back is the newest one.
      std::vector<std::pair<WindowRecord*, Layout>> boxes;
      auto pick = [&](int lo, int hi) { return static_cast<Int16>(std::uniform_int_distribution<int>(lo, hi)(random)); };
      for (int step = 0; step < 16; ++step) {
        const int op = pick(0, 5);
        const int k = pick(0, 3);
        const std::string name(1, static_cast<char>('A' + k));
        if (op <= 1) {
          ShowWindow(windows[k]);
          log.push_back("show " + name);
        } else if (op <= 3) {
          HideWindow(windows[k]);
          log.push_back("hide " + name);
        } else if (op == 4 || boxes.empty() || CurrentWindow() != boxes.back().first) {
          // Reached for op 4, and for op 5 when the newest box is not current. The braces evaluate
          // the picks from left to right, which keeps the sequence fixed. A box may reach past the
          // screen, say 560 + 360 = 920 columns; the fresh drawing passes the same values through
          // the same placement.
          const Layout box{"Box", pick(0, 560), pick(0, 300), pick(64, 360), pick(48, 240)};
          boxes.emplace_back(Open(box.title, box.x, box.y, box.w, box.h), box);
          log.push_back("open");
        } else {
          // CloseWindow takes no window but closes the current one, hence the test above that this
          // is the newest box.
          CloseWindow();
          boxes.pop_back();
          log.push_back("close");
        }
        screens.push_back(ScreenPixels());
        std::vector<Layout> visible;
        for (int i = 0; i < StackDepth(); ++i) {
          const WindowRecord* w = StackWindow(i);
          if (!w->visible) continue;
          // Tells a long-lived window from a box: the subtraction gives an index only for a record
          // inside the vector.
          if (w >= windows.data() && w < windows.data() + windows.size()) {
            visible.push_back(layouts[static_cast<std::size_t>(w - windows.data())]);
          }
          for (const auto& [record, box] : boxes)
            if (record == w) visible.push_back(box);
        }
        expected.push_back(visible);
      }
      for (auto& w : windows) ReleaseWindow(w);
    }
    for (std::size_t i = 0; i < screens.size(); ++i) {
      std::string steps;
      for (std::size_t j = 0; j <= i; ++j) steps += log[j] + ", ";
      SCOPED_TRACE("seed " + std::to_string(seed) + ": " + steps);
      // Stops at the first difference, because later steps build on the same wrong screen.
      ASSERT_EQ(Differences(screens[i], FreshDrawing({}, expected[i])), 0u);
    }
  }
}

TEST(LongLived, HidingAWindowWithoutBackgroundRepaintsTheWindowsBelow) {
  // W covers columns 120 to 359 and rows 60 to 219, so columns 120 to 319 and rows 60 to 199 of P
  // lie under it. The checker pattern shows up a repaint that is out of step with the rest of P.
  const std::vector<Layout> layouts = {
      {"P", 0, 0, 320, 200, false, kCheckerPattern}, {"Q", 200, 100, 240, 160}, {"W", 120, 60, 240, 160}};
  Pixels after;
  {
    WindowScreen s;
    std::vector<WindowRecord> w(3);
    for (int i = 0; i < 3; ++i) {
      Define(w[i], layouts[i]);
      ShowWindow(w[i]);
    }
    HideWindow(w[1]);  // lifts W off, which gives its background back
    // With a saved background W would simply be put back from the copy, and the repaint of P would
    // go untested.
    ASSERT_FALSE(w[2].backgroundSaved);
    HideWindow(w[2]);
    EXPECT_TRUE(w[0].intact);
    // Hiding the current window does not make the visible P current in its place.
    EXPECT_EQ(CurrentWindow(), nullptr);
    after = ScreenPixels();
    for (auto& r : w) ReleaseWindow(r);
  }
  EXPECT_EQ(Differences(after, FreshDrawing({}, {layouts[0]})), 0u);
}

TEST(LongLived, APartCoveredHigherUpIsLeftToTheWindowAbove) {
  // W, columns 120 to 279 and rows 60 to 159, lies wholly inside R, columns 96 to 319 and rows 40
  // to 179. Hiding it uncovers nothing of P.
  const std::vector<Layout> layouts = {{"P", 0, 0, 320, 200},
                                   {"Q", 200, 100, 200, 100},
                                   {"W", 120, 60, 160, 100},
                                   {"R", 96, 40, 224, 140}};
  Pixels after;
  {
    WindowScreen s;
    std::vector<WindowRecord> w(4);
    for (int i = 0; i < 4; ++i) {
      Define(w[i], layouts[i]);
      ShowWindow(w[i]);
    }
    // Set after the windows are shown, so their first drawing does not call it.
    w[0].redrawProc = CountRedraw;
    HideWindow(w[1]);  // lifts W and R off, which gives their backgrounds back
    ASSERT_FALSE(w[2].backgroundSaved);
    // Hiding Q exposes part of P and may redraw it, so counting starts afresh here.
    redraws = 0;
    HideWindow(w[2]);
    EXPECT_EQ(redraws, 0);
    after = ScreenPixels();
    for (auto& r : w) ReleaseWindow(r);
  }
  EXPECT_EQ(Differences(after, FreshDrawing({}, {layouts[0], layouts[3]})), 0u);
}

// The shadow flag belongs to P; touching is the neighbour that is shown and hidden again.
struct EdgeCase {
  const char* what;
  Layout touching;
  bool shadow;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.what; }


class SharedEdge : public ::testing::TestWithParam<EdgeCase> {};

// The hidden window shared one outer row with P (windows start and end on
// byte boundaries, so they never share a column) and had no
// background: P's border line, or shadow, is drawn again.
TEST_P(SharedEdge, HidingTheNeighbourRedrawsTheSharedLine) {
  // P covers rows 80 to 239, and a shadow adds three rows, which moves its top row to 242. That is
  // why the upper neighbours start at 239 or 242, while the lower ones, 81 rows high from 0, end
  // at row 80 either way.
  const Layout p{"P", 160, 80, 240, 160, GetParam().shadow};
  Pixels after;
  {
    WindowScreen s;
    WindowRecord pw, neighbour;
    Define(pw, p);
    ShowWindow(pw);
    Define(neighbour, GetParam().touching);
    ShowWindow(neighbour);
    // One shared row is within the overlap tolerance, so nothing is saved and P still counts as
    // intact although its line was drawn over.
    EXPECT_FALSE(neighbour.backgroundSaved);
    EXPECT_TRUE(pw.intact);
    HideWindow(neighbour);
    after = ScreenPixels();
    ReleaseWindow(neighbour);
    ReleaseWindow(pw);
  }
  EXPECT_EQ(Differences(after, FreshDrawing({}, {p})), 0u);
}

// The corner cases set the neighbour over one end of P's line: columns 320 to 479 run past P's
// right edge at 399, and 160 to 319 start level with its left edge.
INSTANTIATE_TEST_SUITE_P(
    Sides, SharedEdge,
    ::testing::Values(EdgeCase{"top", {"N", 200, 239, 160, 80}, false}, EdgeCase{"bottom", {"N", 200, 0, 160, 81}, false},
                      EdgeCase{"topShadowed", {"N", 200, 242, 160, 80}, true},
                      EdgeCase{"topShadowedCorner", {"N", 320, 242, 160, 80}, true},
                      EdgeCase{"bottomShadowed", {"N", 200, 0, 160, 81}, true},
                      EdgeCase{"bottomShadowedCorner", {"N", 160, 0, 160, 81}, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(LongLived, ReleasingAVisibleWindowTakesItOffTheScreen) {
  WindowScreen s;
  std::vector<WindowRecord> base;
  ShowBase(base);
  const Pixels before = ScreenPixels();
  WindowRecord r;
  Define(r, Layout{"R", 100, 60, 240, 160});
  ShowWindow(r);
  ReleaseWindow(r);
  EXPECT_FALSE(r.defined);
  EXPECT_EQ(r.frame, nullptr);
  // A released window leaves the stack, so the two base windows remain.
  EXPECT_EQ(StackDepth(), 2);
  EXPECT_EQ(ScreenPixels(), before);
}

// Reshaping, retitling, clearing

TEST(Reshape, MovesTheWindowWithItsInterior) {
  WindowScreen s;
  WindowRecord r;
  Define(r, Layout{"R", 80, 40, 200, 120});
  // Must follow Define, which resets the record and with it the redraw procedure.
  r.redrawProc = CountRedraw;
  ShowWindow(r);
  SetColorIndex(LogicalColour(4));
  FillBlock(kSolidPattern, 10, 20, 10, 20);
  bool ok = false;
  ReshapeWindow(r, 80, 40, -1, -1, ok);  // unchanged
  EXPECT_TRUE(ok);
  // A value of -1 keeps what the window has, so just the left edge changes.
  ReshapeWindow(r, 160, -1, -1, -1, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(r.rect, R(160, 359, 40, 159));
  EXPECT_EQ(r.title, "R");
  EXPECT_EQ(r.redrawProc, &CountRedraw);
  EXPECT_EQ(CurrentWindow(), &r);
  // The interior begins 8 columns right of the frame's left edge and one row above its bottom.
  // Interior point (15, 15) is therefore screen point (183, 56) now and was (103, 56) before.
  EXPECT_EQ(ScreenPixel(160 + 8 + 15, 41 + 15), LogicalColour(4));
  EXPECT_EQ(ScreenPixel(80 + 8 + 15, 41 + 15), ScreenColor());
  ReleaseWindow(r);
}

TEST(Reshape, AWindowWithAShadowKeepsItsHeightAndTheInteriorStaysInside) {
  WindowScreen s;
  ShadowOn();
  WindowRecord r;
  Define(r, Layout{"R", 80, 40, 200, 120, true});
  ShowWindow(r);
  SetColorIndex(LogicalColour(4));
  ClearViewPort();
  bool ok = false;
  ReshapeWindow(r, 240, -1, -1, -1, ok);
  // The defined height of 120 became 123 rows with the shadow, 40 to 162. A move must not add the
  // three rows again.
  EXPECT_EQ(r.rect, R(240, 439, 40, 162));
  ReshapeWindow(r, -1, -1, -1, 60, ok);
  EXPECT_TRUE(ok);
  // A height given to ReshapeWindow excludes the shadow: 60 + 3 rows from 40 end at 102.
  EXPECT_EQ(r.rect, R(240, 439, 40, 102));
  // Column 300 crosses the window, and the rows include those up to 162 that the taller window or
  // its interior could have left painted.
  for (int y = 103; y < 170; ++y) ASSERT_EQ(ScreenPixel(300, y), ScreenColor()) << y;
  ReleaseWindow(r);
}

TEST(Retitle, RedrawsTitleAndBorderLikeAFreshWindow) {
  const Layout fresh{"A longer title", 80, 40, 240, 120};
  Pixels after;
  {
    WindowScreen s;
    Open("Short", 80, 40, 240, 120);
    RetitleWindow("A longer title");
    EXPECT_EQ(CurrentWindow()->title, "A longer title");
    EXPECT_EQ(GetX(), 0);
    after = ScreenPixels();
  }
  EXPECT_EQ(Differences(after, FreshDrawing({}, {fresh})), 0u);
}

TEST(Retitle, AlignmentOfTheTitle) {
  WindowScreen s;
  // Scans the title rows column by column from the left and returns the first column holding the
  // title colour, or -1 when there is none.
  auto firstTitlePixel = [](const WindowRecord& w) {
    for (int x = w.rect.x1 + 1; x < w.rect.x2; ++x) {
      for (int y = w.rect.y2 - CharHeight(); y < w.rect.y2; ++y)
        if (ScreenPixel(x, y) == w.titleColour) return x;
    }
    return -1;
  };
  std::vector<int> starts;
  for (Byte alignment : {Align::Left, Align::Centre, Align::Right}) {
    // Set before opening, since the title is drawn as part of Open.
    SetTitleAlignment(alignment);
    starts.push_back(firstTitlePixel(*Open("Ab", 80, 40, 240, 120)));
    CloseWindow();
  }
  ResetTitleAlignment();
  EXPECT_LT(starts[0], starts[1]);
  EXPECT_LT(starts[1], starts[2]);
  EXPECT_LT(starts[0], 80 + 8);
}

TEST(Clear, ClearsTheInteriorOrTheScreen) {
  const Layout fresh{"A", 80, 40, 240, 120};
  Pixels after;
  {
    WindowScreen s;
    Open("A", 80, 40, 240, 120);
    SetColorIndex(LogicalColour(4));
    FillBlock(kSolidPattern, 0, 50, 0, 50);
    ClearWindow();
    // Clearing must restore the drawing colour the caller had chosen.
    EXPECT_EQ(GetColorIndex(), LogicalColour(4));
    after = ScreenPixels();
    // With no window selected, ClearWindow clears the whole screen to pixel value 0, window
    // included.
    DeselectWindow();
    ClearWindow();
    EXPECT_EQ(ScreenPixels(), Pixels(ScreenPixels().size(), 0));
  }
  EXPECT_EQ(Differences(after, FreshDrawing({}, {fresh})), 0u);
}

TEST(Pointer, MouseInTheCurrentWindowAndTheBracket) {
  WindowScreen s;
  EXPECT_FALSE(MouseInCurrentWindow());
  Open("A", 80, 40, 240, 120);
  auto& mouse = s.g().host().mouse;
  // The mouse counts rows from the top and windows from the bottom, so 349 - 50 is screen row 50,
  // inside rows 40 to 139. The next position, row 39, is one row below the window.
  mouse.MoveTo(100, 349 - 50);
  EXPECT_TRUE(MouseInCurrentWindow());
  mouse.MoveTo(100, 349 - 39);
  EXPECT_FALSE(MouseInCurrentWindow());
  // Opening and closing must leave a pointer that was shown before them shown afterwards.
  ShowPointer();
  Open("B", 0, 0, 100, 100);
  EXPECT_TRUE(PointerShown());
  CloseWindow();
  EXPECT_TRUE(PointerShown());
}

}  // namespace
}  // namespace velta
