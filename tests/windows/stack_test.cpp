/*
 * Checks the window layer from the bottom up: rectangle arithmetic, placement, start-up settings,
 * nesting, and the text area inside a window. Apart from the rectangle tests, a test starts a
 * WindowScreen, changes the stack through the window calls, and compares records, pixels or heap
 * use with values noted earlier. Anchors, window colours, shadows and the overlap tolerance are
 * shared settings, so a test sets them before the window they should affect. Records from Define
 * are released by the test or closed, while those from Open are freed by CloseWindow.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/windows/stack_fixture.h"

namespace velta {
namespace {

using namespace stacktest;

// Rectangles

TEST(Rectangles, OverlapTolerance) {
  // No screen is started here, so the tolerance of 1 has to be set up directly.
  InitRectangles();
  struct Case {
    const char* what;
    Rect a, b;
    // With tolerance 1, rectangles must share more than one column and more than one row to
    // overlap. Columns 0 to 100 and 100 to 200 share one and do not count; 0 to 100 and 99 to 200
    // share two and do.
    bool overlap, overlapWithoutTolerance;
  };
  const Case cases[] = {
      {"share the outer column", R(0, 100, 0, 100), R(100, 200, 0, 100), false, true},
      {"share the outer row", R(0, 100, 0, 100), R(20, 80, 100, 150), false, true},
      {"share two columns", R(0, 100, 0, 100), R(99, 200, 0, 100), true, true},
      {"corner pixel only", R(0, 100, 0, 100), R(100, 200, 100, 200), false, true},
      {"apart", R(0, 100, 0, 100), R(102, 200, 0, 100), false, false},
      {"one inside the other", R(0, 100, 0, 100), R(20, 40, 20, 40), true, true},
      {"crossing bars", R(0, 100, 40, 60), R(40, 60, 0, 100), true, true},
      {"same", R(8, 15, 8, 15), R(8, 15, 8, 15), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap);
    // Overlap must not depend on which rectangle comes first.
    EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap);
    SetOverlapTolerance(0);
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlapWithoutTolerance);
    // Puts the shared tolerance back, as the next case begins with the checks for 1.
    SetOverlapTolerance(1);
  }
}

TEST(Rectangles, SetInsideAndIntersection) {
  Rect r;
  // SetRect takes two corners, x1, y1, x2, y2, whereas R takes both columns and then both rows;
  // hence R(1, 3, 2, 4).
  SetRect(r, 1, 2, 3, 4);
  EXPECT_EQ(r, R(1, 3, 2, 4));
  ClearRect(r);
  EXPECT_EQ(r, R(0, 0, 0, 0));
  // Edges are inclusive, so sharing the right and top edges still counts as inside; one more
  // column does not.
  EXPECT_TRUE(RectInside(R(10, 20, 10, 20), R(10, 20, 5, 20)));
  EXPECT_FALSE(RectInside(R(10, 21, 10, 20), R(10, 20, 5, 20)));
  EXPECT_EQ(RectIntersection(R(0, 100, 0, 50), R(50, 200, 40, 90)), R(50, 100, 40, 50));
  EXPECT_TRUE(RectEmpty(RectIntersection(R(0, 10, 0, 10), R(20, 30, 0, 10))));
}

// Placement

struct PlacementCase {
  const char* what;
  Byte h, v;
  // x and y name the anchored point, not always the lower left corner. A negative w or hgt of -k
  // gives the other edge at k instead of a size.
  Int16 x, y, w, hgt;
  bool shadow;
  Rect expected;
};

// Columns are rounded to multiples of 8: x 100 becomes 104 and width 203 becomes 200, giving 104
// to 303. About a centre at 320, width -200 means 120 columns to either side, so 200 to 439. With
// centre 100 and k 300 the 400 columns would begin at -100 and are moved in to 0 to 399. Rows are
// not rounded.
TEST(Placement, AnchorsRoundingNegativeSizesAndClamping) {
  WindowScreen s;
  const PlacementCase cases[] = {
      {"left bottom, rounded to bytes", Anchor::Left, Anchor::Bottom, 100, 50, 203, 100, false, R(104, 303, 50, 149)},
      {"centre centre", Anchor::Centre, Anchor::Centre, 320, 175, 200, 101, false, R(224, 423, 125, 225)},
      {"right top", Anchor::Right, Anchor::Top, 639, 349, 160, 100, false, R(480, 639, 250, 349)},
      {"shadow adds to the height before anchoring", Anchor::Right, Anchor::Top, 639, 349, 160, 100, true, R(480, 639, 247, 349)},
      {"width -k from the left edge", Anchor::Left, Anchor::Bottom, 100, 50, -300, 100, false, R(104, 303, 50, 149)},
      {"width -k to the right edge", Anchor::Right, Anchor::Bottom, 500, 50, -100, 100, false, R(104, 503, 50, 149)},
      {"width -k about the centre, k left of x", Anchor::Centre, Anchor::Bottom, 320, 50, -200, 100, false, R(200, 439, 50, 149)},
      {"width -k about the centre, k right of x", Anchor::Centre, Anchor::Bottom, 100, 50, -300, 100, false, R(0, 399, 50, 149)},
      {"height -k from the bottom", Anchor::Left, Anchor::Bottom, 0, 50, 80, -149, false, R(0, 79, 50, 149)},
      {"height -k down from the top", Anchor::Left, Anchor::Top, 0, 300, 80, -201, false, R(0, 79, 201, 300)},
      {"height -k about the centre", Anchor::Left, Anchor::Centre, 0, 175, 80, -125, false, R(0, 79, 125, 225)},
      {"larger than the screen is cut", Anchor::Left, Anchor::Bottom, 0, 0, 1000, 500, false, R(0, 639, 0, 349)},
      {"past the right and top edges is moved in", Anchor::Left, Anchor::Bottom, 600, 300, 100, 100, false, R(536, 639, 250, 349)},
      {"past the left edge is moved in", Anchor::Centre, Anchor::Bottom, 16, 0, 200, 40, false, R(0, 199, 0, 39)},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetWindowAnchor(c.h, c.v);
    WindowRecord r;
    InitWindowRecord(r);
    r.shadow = c.shadow;
    bool ok = false;
    DefineWindow(r, "", c.x, c.y, c.w, c.hgt, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.rect, c.expected);
    ASSERT_NE(r.frame, nullptr);
    // The frame must be made for the final rectangle, after rounding, cutting and the shadow.
    EXPECT_EQ(r.frame->width, c.expected.x2 - c.expected.x1 + 1);
    ReleaseWindow(r);
    ResetWindowAnchor();
  }
}


TEST(Placement, FreePlaceIsScannedInBytesAndRowsOverEveryWindowOfTheStack) {
  WindowScreen s;
  WindowRecord left, strip;
  Define(left, Layout{"", 0, 0, 200, 100});
  ShowWindow(left);
  HideWindow(left);  // hidden windows count as well
  bool found = false;
  Int16 x = -1, y = -1;
  FindFreePlace(96, 50, found, x, y);
  EXPECT_TRUE(found);
  // The hidden window holds columns 0 to 199, so the search along the lowest rows first succeeds
  // at 200.
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 0);

  Define(strip, Layout{"", 0, 0, 640, 100});
  ShowWindow(strip);
  FindFreePlace(96, 50, found, x, y);
  EXPECT_TRUE(found);
  EXPECT_EQ(x, 0);
  // The strip ends at row 99. With characters 14 rows high, row 98 is still covered and row 112 is
  // the next candidate.
  EXPECT_EQ(y, 8 * CharHeight());  // the first character row clear of the strip

  WindowRecord placed;
  // A coordinate of -1 makes DefineWindow look for a free place itself.
  Define(placed, Layout{"", -1, 0, 96, 50});
  EXPECT_EQ(placed.rect, R(0, 95, 112, 161));
  ReleaseWindow(placed);

  // From row 112 a height of 300 would pass the top of the screen at 349. The search fails, and
  // DefineWindow then falls back to the lower left corner.
  FindFreePlace(96, 300, found, x, y);
  EXPECT_FALSE(found);
  Define(placed, Layout{"", 0, -1, 96, 300});
  EXPECT_EQ(placed.rect, R(0, 95, 0, 299));
  ReleaseWindow(placed);
  ReleaseWindow(strip);
  ReleaseWindow(left);
}

TEST(Placement, EdgesOfTheCurrentWindow) {
  WindowScreen s;
  // With no current window the edges are those of the whole screen.
  EXPECT_EQ(WindowLeft(), 0);
  EXPECT_EQ(WindowRight(), 639);
  EXPECT_EQ(WindowOuterBottom(), 0);
  EXPECT_EQ(WindowBottom(), 0);
  EXPECT_EQ(WindowTop(), 349);
  WindowRecord* plain = Open("A", 80, 40, 160, 100);
  EXPECT_EQ(WindowLeft(), 80);
  EXPECT_EQ(WindowRight(), 239);
  EXPECT_EQ(WindowOuterBottom(), 40);
  EXPECT_EQ(WindowBottom(), 40);
  EXPECT_EQ(WindowTop(), 139);
  EXPECT_EQ(WindowHeight(*plain), 100);
  ShadowOn();
  WindowRecord* shaded = Open("B", 80, 40, 160, 100);
  EXPECT_EQ(shaded->rect, R(80, 239, 40, 142));
  // A shadow is three wide and overlaps the window's own edge by one: the right edge is 237
  // instead of 239 and the bottom 42 instead of 40. WindowOuterBottom still includes the shadow.
  EXPECT_EQ(WindowRight(), 239 - 3 + 1);
  EXPECT_EQ(WindowOuterBottom(), 40);
  EXPECT_EQ(WindowBottom(), 40 + 3 - 1);
  EXPECT_EQ(WindowTop(), 142);
  EXPECT_EQ(WindowHeight(*shaded), 103);
  CloseWindow();
  CloseWindow();
}

// Start-up settings

TEST(Settings, NewWindowColoursAndShadowsPerScreenType) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    Word text, back, titleText, titleBack, frame;
    // What a new record gets after ShadowOn; the two-colour screen keeps shadows off even then.
    bool shadowOn;
  };
  const Case cases[] = {
      {"sixteen colours", {"EGA"}, 0, 7, 14, 2, 9, true},
      {"two colours", {"CGA"}, 1, 0, 1, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowScreen s(WithArgs(c.args));
    WindowRecord r;
    InitWindowRecord(r);
    EXPECT_EQ(r.textColour, c.text);
    EXPECT_EQ(r.backColour, c.back);
    EXPECT_EQ(r.titleColour, c.titleText);
    EXPECT_EQ(r.titleBackColour, c.titleBack);
    EXPECT_EQ(r.frameColour, c.frame);
    EXPECT_EQ(r.pattern, kSolidPattern);
    EXPECT_FALSE(r.shadow);
    EXPECT_TRUE(r.covered);
    EXPECT_EQ(r.redrawProc, &NoRedraw);
    ShadowOn();
    InitWindowRecord(r);
    EXPECT_EQ(r.shadow, c.shadowOn);
    ShadowDefault();
    InitWindowRecord(r);
    EXPECT_FALSE(r.shadow);

    // A colour of -1 leaves that setting alone, which the unchanged title background confirms.
    // Records take the settings in InitWindowRecord, so it has to be called again to see them.
    SetWindowColours(-1, 3, -1, -1, 4, kCheckerPattern);
    EXPECT_EQ(NewWindowColours().back, 3);
    EXPECT_EQ(NewWindowColours().titleBack, c.titleBack);
    InitWindowRecord(r);
    EXPECT_EQ(r.textColour, c.text);
    EXPECT_EQ(r.backColour, 3);
    EXPECT_EQ(r.frameColour, 4);
    EXPECT_EQ(r.pattern, kCheckerPattern);
    ResetWindowColours();
    InitWindowRecord(r);
    EXPECT_EQ(r.backColour, c.back);
    EXPECT_EQ(r.pattern, kSolidPattern);
  }
}

// Nested windows

struct NestingCase {
  const char* what;
  std::vector<std::string> args;
  bool shadows;
};
void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.what; }


class Nesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(Nesting, OpenAndCloseInPairsLeaveTheScreenAsItWas) {
  WindowScreen s(WithArgs(GetParam().args));
  std::vector<WindowRecord> base;
  ShowBase(base);
  // Comes after ShowBase, and Define sets the shadow flag itself, so just the boxes opened below
  // can have shadows.
  if (GetParam().shadows) ShadowOn();
  std::mt19937 random(4711);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    // Runs through depths 1 to 5 in turn: round 4 gives 5 and round 5 gives 1 again.
    const int depth = 1 + round % 5;
    std::vector<Pixels> before;
    std::vector<WindowRecord*> current;
    for (int level = 0; level < depth; ++level) {
      // Entry level holds the state just before that box opens, which closing the same box must
      // bring back.
      before.push_back(ScreenPixels());
      current.push_back(CurrentWindow());
      auto pick = [&](int lo, int hi) { return static_cast<Int16>(std::uniform_int_distribution<int>(lo, hi)(random)); };
      // Position plus size may pass the screen's edge, which brings the moving in of windows into
      // the test as well.
      Open("Box" + std::to_string(level), pick(0, 600), pick(0, 330), pick(48, 420), pick(48, 260));
    }
    for (int level = depth - 1; level >= 0; --level) {
      SCOPED_TRACE(level);
      CloseWindow();
      EXPECT_EQ(CurrentWindow(), current[level]);
      EXPECT_EQ(Differences(ScreenPixels(), before[level]), 0u);
    }
  }
  EXPECT_EQ(StackDepth(), 2);
}

// The last case asks for shadows on the two-colour screen, where new windows get none.
INSTANTIATE_TEST_SUITE_P(Screens, Nesting,
                         ::testing::Values(NestingCase{"ega", {"EGA"}, false}, NestingCase{"egaShadows", {"EGA"}, true},
                                           NestingCase{"cga", {"CGA"}, false}, NestingCase{"cgaShadowOn", {"CGA"}, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Nesting, CloseWithAnEmptyStackDoesNothing) {
  WindowScreen s;
  const Pixels before = ScreenPixels();
  CloseWindow();
  EXPECT_EQ(ScreenPixels(), before);
  EXPECT_EQ(CurrentWindow(), nullptr);
}

TEST(Nesting, BoxOverTheCurrentWindowClosesBackToExactlyThatWindow) {
  WindowScreen s;
  std::vector<WindowRecord> base;
  ShowBase(base);
  ShowWindow(base[0]);  // lifted above "Side", and current
  ASSERT_EQ(CurrentWindow(), &base[0]);
  // The stack counts from the bottom, so index 1 of two windows is the top.
  ASSERT_EQ(StackWindow(1), &base[0]);
  // The drawing position is part of what closing the box has to restore, besides the pixels and
  // the current window.
  MoveTo(5, 7);
  const Pixels before = ScreenPixels();
  Open("Box", 200, 100, 240, 120);
  CloseWindow();
  EXPECT_EQ(CurrentWindow(), &base[0]);
  EXPECT_TRUE(base[0].isCurrent);
  EXPECT_FALSE(base[1].isCurrent);
  EXPECT_EQ(ScreenPixels(), before);
  EXPECT_EQ(GetX(), 5);
  EXPECT_EQ(GetY(), 7);
}

TEST(Nesting, ClosingALongLivedCurrentWindowLeavesItsRecordToItsOwner) {
  WindowScreen s;
  const Pixels before = ScreenPixels();
  WindowRecord r;
  Define(r, Layout{"R", 100, 60, 240, 160});
  ShowWindow(r);
  CloseWindow();
  // Closing releases the contents of the record but not the record itself, which is a local
  // variable here and can still be read.
  EXPECT_FALSE(r.defined);
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_EQ(ScreenPixels(), before);
}

TEST(Nesting, DefiningTheCurrentWindowAgainShowsItInItsNewPlace) {
  WindowScreen s;
  const Pixels before = ScreenPixels();
  WindowRecord r;
  Define(r, Layout{"R", 40, 40, 160, 80});
  ShowWindow(r);
  bool ok = false;
  // The record is visible and current at this point, so defining it must take it off the screen
  // and show it again.
  DefineWindow(r, "R", 320, 160, 160, 80, ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(r.visible);
  EXPECT_TRUE(r.isCurrent);
  EXPECT_EQ(CurrentWindow(), &r);
  // The copied pixels start with the top row and are 640 wide, so point (80, 80) lies at 269 * 640
  // + 80.
  EXPECT_EQ(ScreenPixel(80, 80), before[(349 - 80) * 640 + 80]) << "the old place is bare again";
  EXPECT_EQ(ScreenPixel(400, 200), r.backColour);
  CloseWindow();
}

TEST(Nesting, AnIntactWindowMadeCurrentTakesItsTextColour) {
  WindowScreen s;
  WindowRecord a, b;
  Define(a, Layout{"A", 16, 40, 160, 80});
  Define(b, Layout{"B", 320, 40, 160, 80});
  a.textColour = 14;
  b.textColour = 3;
  ShowWindow(a);
  ShowWindow(b);
  // A colour that belongs to neither window, so finding 14 afterwards can only come from showing
  // A.
  SetColorIndex(5);
  const Pixels before = ScreenPixels();
  ShowWindow(a);
  EXPECT_EQ(GetColorIndex(), 14);
  // The windows lie apart, so A is still intact and raising it needs no drawing.
  EXPECT_EQ(ScreenPixels(), before) << "nothing drawn";
  ReleaseWindow(b);
  ReleaseWindow(a);
}

TEST(Nesting, ShowingTheCurrentWindowDrawsNothing) {
  WindowScreen s;
  std::vector<WindowRecord> base;
  ShowBase(base);
  WindowRecord* box = Open("Box", 200, 100, 240, 120);
  MoveTo(3, 4);
  const Pixels before = ScreenPixels();
  // Must not reset the drawing position either, as a redraw of the interior would.
  ShowWindow(*box);
  EXPECT_EQ(ScreenPixels(), before);
  EXPECT_EQ(GetX(), 3);
  CloseWindow();
}

TEST(Nesting, ABoxOnTheBareScreenSavesNoBackground) {
  WindowScreen s;
  WindowRecord* box = Open("Box", 200, 100, 240, 120);
  EXPECT_FALSE(box->backgroundSaved);
  WindowRecord* over = Open("Over", 240, 120, 240, 120);
  EXPECT_TRUE(over->backgroundSaved);
  // Over covers part of Box, which therefore stops being intact until the saved background is put
  // back on closing.
  EXPECT_FALSE(box->intact);
  CloseWindow();
  EXPECT_TRUE(box->intact);
  CloseWindow();
}

TEST(Nesting, AFailingOpenLeavesTheCurrentWindowAndFreesTheRecord) {
  WindowScreen s;
  WindowRecord* box = Open("Box", 200, 100, 240, 120);
  auto& heap = s.g().host().heap;
  // Uses up the heap except for the record and kWindowVarSize, so OpenWindow gets its record and
  // fails at a later step. Used is read after this, and must come back to the same value once the
  // record is freed.
  heap.Allocate(heap.MaxAvail() - kWindowRecordSize - kWindowVarSize);
  const std::size_t used = heap.Used();
  const Pixels before = ScreenPixels();
  // Starts as true, so a false afterwards shows that OpenWindow reported the failure.
  bool ok = true;
  OpenWindow("Two", 0, 0, 100, 100, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(CurrentWindow(), box);
  EXPECT_EQ(heap.Used(), used);
  EXPECT_EQ(ScreenPixels(), before);
  EXPECT_EQ(StackDepth(), 1);
}

// However little memory is left beside its record (taken without a test),
// a window opened over another is either drawn whole or not opened at all,
// with the screen and the heap as they were: the memory its frame takes while it is drawn (the saved drawing
// modes) is never first used up by the saving of its background.
TEST(Nesting, AnOpenThatCannotBeDrawnFailsLikeOneThatCannotBeMade) {
  WindowScreen s;
  WindowRecord* box = Open("Box", 200, 100, 240, 120);
  auto& heap = s.g().host().heap;
  const std::size_t capacity = heap.Capacity();
  const std::size_t used = heap.Used();
  const Pixels before = ScreenPixels();
  int opened = 0, refused = 0;
  // Starts at the size of the record, which is taken without a test, and grows in steps of 4 so
  // that memory runs out at many different points of the opening.
  for (std::size_t spare = kWindowRecordSize; spare < 2600; spare += 4) {
    SCOPED_TRACE(spare);
    heap.SetCapacity(used + spare);
    bool ok = false;
    // HaltCode gives -1 when the call returned without halting the program. Running out of memory
    // has to show in ok and not as a halt.
    ASSERT_EQ(HaltCode([&] { OpenWindow("Two", 240, 120, 80, 40, ok); }), -1);
    if (ok) {
      ++opened;
      EXPECT_TRUE(CurrentWindow() != box && CurrentWindow()->visible);
      // (A background swapped to a file may lack the memory to come back.)
      ASSERT_EQ(HaltCode([] { CloseWindow(); }), -1);
    } else {
      ++refused;
      ASSERT_EQ(Differences(ScreenPixels(), before), 0u);
    }
    // Holds for both outcomes, so the next amount of spare memory starts from the same state.
    ASSERT_EQ(CurrentWindow(), box);
    ASSERT_EQ(heap.Used(), used);
  }
  heap.SetCapacity(capacity);
  // Both outcomes must occur, or the range of spare memory would have missed the boundary between
  // them.
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

// The text area and text output

TEST(TextArea, InteriorStartsOnAByteBoundaryInsideTheBorderAndTitle) {
  WindowScreen s;
  Open("Title", 16, 40, 200, 100);
  EXPECT_EQ(WindX(), 16 + 8);
  EXPECT_EQ(WindY(), 40 + 1);
  EXPECT_EQ(WindWidth(), 200 - 16);
  // With characters 14 rows high: 100 less 1 for the bottom border and 16 for the title and the
  // lines around it leaves 83.
  EXPECT_EQ(WindHeight(), 100 - 1 - (2 + CharHeight()));
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_EQ(GetColorIndex(), LogicalColour(0));
  CloseWindow();
  ShadowOn();
  Open("", 16, 40, 200, 100);
  EXPECT_EQ(WindY(), 40 + 3 + 1);
  // Without a title just the top line is taken off: 103 rows with the shadow, less 4 below and 1
  // above, leave 98.
  EXPECT_EQ(WindHeight(), 103 - 4 - 1);
  CloseWindow();
}

TEST(TextArea, TextIsOpaqueWhereTheBackgroundTableLosesTheWindowColour) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool opaque;
  };
  for (const Case& c : {Case{"white on two colours", {"CGA"}, true}, Case{"sixteen colours", {"EGA"}, false}}) {
    SCOPED_TRACE(c.what);
    WindowScreen s(WithArgs(c.args));
    // Transparent text is requested on both screens, so cell background that still appears is the
    // window layer's own choice.
    UseTransparentText();
    SetWindowColours(LogicalColour(0), LogicalColour(15), -1, -1, -1, kCheckerPattern);
    Open("", 0, 0, 200, 100);
    const Pixels before = ScreenPixels();
    // Raises the position by CharBase so that the character cell lies inside the interior.
    MoveTo(0, CharBase());
    WriteString(" ");  // a blank: only its cell background can show
    EXPECT_EQ(ScreenPixels() != before, c.opaque);
    CloseWindow();
  }
}

TEST(TextArea, RedrawProcFollowsEveryFullRedrawOnly) {
  WindowScreen s;
  WindowRecord r;
  Define(r, Layout{"R", 0, 0, 200, 100});
  // Define resets the redraw procedure, so it is set afterwards but before the first showing,
  // which counts as a full redraw.
  r.redrawProc = CountRedraw;
  redraws = 0;
  ShowWindow(r);
  EXPECT_EQ(redraws, 1);
  Open("Apart", 300, 200, 100, 100);
  // Apart begins at column 300, clear of this window's 0 to 199, so nothing of it was covered and
  // the count stays at 1.
  ShowWindow(r);  // intact: only made current
  EXPECT_EQ(redraws, 1);
  Open("Over", 100, 50, 200, 100);
  // Over does cover part of the window, so raising it needs a full redraw and the count goes to 2.
  ShowWindow(r);  // lifted out and put back on top
  EXPECT_EQ(redraws, 2);
  HideWindow(r);
  // A hidden window has nothing left on the screen, so showing it again is a third full redraw.
  ShowWindow(r);
  EXPECT_EQ(redraws, 3);
  ReleaseWindow(r);
}

}  // namespace
}  // namespace velta
