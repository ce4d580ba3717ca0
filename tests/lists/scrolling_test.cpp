#include "lib/lists/scrolling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "platform/host.h"
#include "tests/lists/lists_host.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using testing::Click;
using testing::GraphicsHost;
using testing::Keys;
using testing::MakeSetup;
using testing::Move;
using testing::Settle;

std::string LineText(int i) { return "Line " + std::string(i < 10 ? "0" : "") + std::to_string(i); }

// n lines "Line 01" …, laid out at (20, 20) on the whole screen with at most
// `rows` rows.
void BuildList(ScrollList& s, int n, Int16 rows = 10) {
  // Starts the list afresh, which lets a test build the same ScrollList again after freeing it.
  InitScrollList(s);
  for (int i = 1; i <= n; ++i) AddLine(s, LineText(i));
  LayoutScrollList(s, 20, 20, 40, rows);
}

// The pixels of the frame box, top row first.
std::vector<Byte> RowPixels(const ScrollList& s) {
  // The frame box ends left of the scroll bar, so comparing two results compares the rows and
  // leaves the bar out.
  std::vector<Byte> out;
  for (int y = s.frameBox.y2; y >= s.frameBox.y1; --y) {
    for (int x = s.frameBox.x1; x <= s.frameBox.x2; ++x) out.push_back(testing::ScreenPixel(x, y));
  }
  return out;
}

// Screen pixels of the scroll bar's parts for BuildList's lists of 10 rows.
struct BarPoints {
  int x;          // middle of the bar
  int lowerArrow;
  int upperArrow;
};

// Needs a laid-out list and a started host. The bar lies just right of the frame, and its arrows
// take one character height at either end, so half a height inward hits the middle of each.
BarPoints Bar(const ScrollList& s) {
  const Int16 h = CharHeight();
  return {s.frameBox.x2 + ScrollBarWidth() / 2 + 1, s.frameBox.y1 + h / 2, s.frameBox.y2 - h / 2};
}

// The width of 6 pads "abc" with three blanks and cuts "abcdefghij" to "abcdef". Ten rows are
// allowed, but three lines make a view of three. The row origin is the lower left corner of the
// top row, hence 4 + 2 * h.
TEST(ScrollList, LayoutCutsAndWidensLines) {
  GraphicsHost g(MakeSetup({}, "", false));
  g.StartWindows();
  ScrollList s;
  InitScrollList(s);
  AddLine(s, "abc");
  AddLine(s, "abcdefghij");
  AddLine(s, "x");
  AddExitKey(s.list, KeyF5);
  LayoutScrollList(s, 8, 4, 6, 10);
  const Int16 h = CharHeight(), w = CharWidth('M');
  EXPECT_EQ(s.view, (ListView{3, 3, 1}));
  EXPECT_EQ(s.width, 6);
  EXPECT_EQ(s.frameBox, (Rect{8, static_cast<Int16>(8 + 6 * w - 1), 4, static_cast<Int16>(4 + 3 * h - 1)}));
  EXPECT_EQ(s.rowOrigin, (ItemPoint{8, static_cast<Int16>(4 + 2 * h)}));
  EXPECT_EQ(GetItem(s.list, 1)->text, "abc   ");
  EXPECT_EQ(GetItem(s.list, 2)->text, "abcdef");
  EXPECT_EQ(GetItem(s.list, 3)->box.y1, 4);
  EXPECT_EQ(GetItem(s.list, 1)->box.y2, s.frameBox.y2);
  EXPECT_EQ(GetItem(s.list, 3)->textAt.y, 4 + CharBase());
  // F5 was added before the layout and is gone after it: laying out sets the exit keys back to
  // their defaults, so extra keys have to be added afterwards.
  EXPECT_FALSE(s.list.exitExtended.test(KeyF5.code));
  EXPECT_EQ(s.list.exitCharacters, DefaultExitCharacters());
  FreeScrollList(s);
  EXPECT_EQ(s.list.first, nullptr);
}

TEST(ScrollList, DefaultLayoutAndView) {
  GraphicsHost g(MakeSetup({}, "", false));
  g.StartWindows();
  ScrollList s;
  InitScrollList(s);
  for (int i = 1; i <= 25; ++i) AddLine(s, i == 7 ? "the longest line" : "x");
  // Drawing without a layout makes a default one: as wide as the longest line, here 16 characters,
  // and ten rows high.
  DrawScrollList(s);
  EXPECT_EQ(s.view, (ListView{25, 10, 1}));
  EXPECT_EQ(s.width, 16);
  EXPECT_EQ(s.frameBox.x1, 0);
  EXPECT_TRUE(s.list.markerShown);

  ListView v{25, 10, 1};
  MakeVisible(v, 12);
  EXPECT_EQ(v.top, 3);
  EXPECT_EQ(RowOfLine(v, 12), 10);
  EXPECT_EQ(RowOfLine(v, 2), -1);
  MakeVisible(v, 1);
  EXPECT_EQ(v.top, 1);
  FreeScrollList(s);
}

TEST(ScrollList, ThumbStandsForTheLinesBelowTheView) {
  GraphicsHost g(MakeSetup({}, "", false));
  g.StartWindows();
  ScrollList s;
  BuildList(s, 25);
  DrawScrollList(s);
  const Int16 h = CharHeight();
  // The track is what remains between the two arrows. With a track of 100 and 25 lines in 10 rows,
  // the 15 lines below the view put the thumb's bottom 60 pixels up, and its length is 40 + 1, so
  // it ends exactly at the top of the track.
  const double track = s.frameBox.y2 - s.frameBox.y1 - 2 * h - 2;
  EXPECT_EQ(ScrollBar().thumbBottom, s.frameBox.y1 + h + 1 + RoundAway(15 * track / 25));
  EXPECT_EQ(ScrollBar().thumbLength, RoundAway(10 * track / 25) + 1);
  EXPECT_EQ(ScrollBar().thumbTop, s.frameBox.y2 - h - 1);
  EXPECT_EQ(testing::ScreenPixel(Bar(s).x, ScrollBar().thumbTop), ScrollThumbColor());
  EXPECT_EQ(testing::ScreenPixel(Bar(s).x, ScrollBar().thumbBottom - 1), ScrollTrackColor());
  FreeScrollList(s);

  BuildList(s, 3);
  // A point where the bar would be. Three lines fit in the view, so drawing must leave this pixel
  // as it was.
  const Int16 before = testing::ScreenPixel(s.frameBox.x2 + 5, s.frameBox.y1 + 2);
  DrawScrollList(s);
  EXPECT_EQ(s.view.rows, 3);
  EXPECT_EQ(testing::ScreenPixel(s.frameBox.x2 + 5, s.frameBox.y1 + 2), before);
  FreeScrollList(s);
}

// Without a mouse the arrow places are filled with the button colour, and the marker shows the
// current line from the start. With a mouse the arrows appear and the marker waits.
TEST(ScrollList, ArrowsAreDrawnOnlyWithAMouse) {
  for (bool mouse : {false, true}) {
    GraphicsHost g(MakeSetup({}, "", mouse));
    g.StartWindows();
    ScrollList s;
    BuildList(s, 25);
    DrawScrollList(s);
    const BarPoints b = Bar(s);
    const Word expected = mouse ? ScrollArrowColor() : ScrollButtonColor();
    EXPECT_EQ(testing::ScreenPixel(b.x, b.lowerArrow), expected) << mouse;
    EXPECT_EQ(testing::ScreenPixel(b.x, b.upperArrow), expected) << mouse;
    EXPECT_EQ(s.list.markerShown, !mouse);
    FreeScrollList(s);
  }
}

TEST(ScrollList, Keys) {
  struct Case {
    std::string keys;
    Word current;
    Int16 top;
    bool chosen;
  } cases[] = {
      {"key PgDn Enter\n", 25, 16, true},
      {"key PgDn PgUp Enter\n", 1, 1, true},
      {"key Down Down Down Enter\n", 4, 1, true},
      {"key PgDn Up Up Enter\n", 23, 16, true},
      {"key Down Down Down Down Down Down Down Down Down Down Down F10\n", 12, 3, true},
      {"key Down Down Esc\n", 1, 1, false},
      {"key PgDn Esc\n", 16, 16, false},
  };
  for (const Case& c : cases) {
    GraphicsHost g(MakeSetup({}, c.keys, false));
    g.StartWindows();
    ScrollList s;
    BuildList(s, 25);
    DrawScrollList(s);
    SelectFromScrollList(s);
    EXPECT_EQ(s.list.current, c.current) << c.keys;
    EXPECT_EQ(s.view.top, c.top) << c.keys;
    EXPECT_EQ(s.list.chosen, c.chosen) << c.keys;
    EXPECT_TRUE(s.list.markerShown) << c.keys;
    FreeScrollList(s);
  }
}

TEST(ScrollList, MovesPastTheEndsDrawNothing) {
  GraphicsHost g(MakeSetup({}, "key Up Enter\nkey PgDn Enter\nkey Down Enter\n", false));
  g.StartWindows();
  ScrollList s;
  BuildList(s, 25);
  DrawScrollList(s);
  // The driver's version shows whether anything was drawn. It is read again before the third
  // selection, because the PgDn in between does draw.
  auto version = driver::Driver::Resident()->Version();
  SelectFromScrollList(s);
  EXPECT_EQ(driver::Driver::Resident()->Version(), version);
  SelectFromScrollList(s);
  EXPECT_EQ(s.list.current, 25);
  version = driver::Driver::Resident()->Version();
  SelectFromScrollList(s);
  EXPECT_EQ(driver::Driver::Resident()->Version(), version);
  EXPECT_EQ(s.list.current, 25);
  FreeScrollList(s);
}

TEST(ScrollList, KeyMovesKeepTheRowsInStepWithTheView) {
  GraphicsHost g(MakeSetup({}, "key PgDn Up Up Up Up Up Up Up Up Up Up Down Enter\n", false));
  g.StartWindows();
  ScrollList s;
  BuildList(s, 25);
  DrawScrollList(s);
  SelectFromScrollList(s);
  EXPECT_EQ(s.view.top, 15);
  const auto marked = RowPixels(s);
  DrawScrollList(s);
  EXPECT_EQ(RowPixels(s), marked);
  FreeScrollList(s);
}

// A list of 25 lines of 10 rows on the whole screen, with a mouse, and the
// script built from its geometry.
struct MouseList {
  // Lays the list out on a host of its own, passes it to `make` for the script and frees it. The
  // probe host ends with the constructor, before the test starts the real one, so the test must
  // call BuildList again.
  template <class MakeScript>
  explicit MouseList(MakeScript make) {
    GraphicsHost probe(MakeSetup({}, "", true));
    probe.StartWindows();
    BuildList(s, 25);
    script = make(s);
    FreeScrollList(s);
  }
  ScrollList s;
  std::string script;
};

TEST(ScrollList, HoverAndClickChooseARow) {
  MouseList m([](const ScrollList& s) {
    return Move(30, s.frameBox.y2 - CharHeight() * 2 - 2) + Click();
  });
  GraphicsHost g(MakeSetup({}, m.script, true));
  g.StartWindows();
  ScrollList& s = m.s;
  BuildList(s, 25);
  DrawScrollList(s);
  EXPECT_FALSE(s.list.markerShown);
  SelectFromScrollList(s);
  EXPECT_EQ(s.list.current, 3);
  EXPECT_TRUE(s.list.chosen);
  // A choice by mouse leaves no key behind.
  EXPECT_EQ(s.list.lastKey, KeyNone);
  FreeScrollList(s);
}

TEST(ScrollList, AClickBesideTheListWithExitDisabledAbandonsIt) {
  GraphicsHost g(MakeSetup({}, Keys("Down Down") + Move(500, 300) + Click(), true));
  g.StartWindows();
  ScrollList s;
  BuildList(s, 25);
  DrawScrollList(s);
  SelectFromScrollList(s);
  EXPECT_FALSE(s.list.chosen);
  EXPECT_EQ(s.list.current, 1);
  FreeScrollList(s);
}

TEST(ScrollList, ArrowsScrollTheViewWithoutMovingCurrent) {
  MouseList m([](const ScrollList& s) {
    const BarPoints b = Bar(s);
    // Holding the arrow for 40 script lines is long enough to scroll to the end, top 16. The
    // script serves four selections, ended by Enter, Esc, Esc and Enter.
    return Move(b.x, b.lowerArrow) + Click(40) + Keys("Enter") + Keys("Esc") + Move(b.x, b.lowerArrow) + Click(40) +
           Keys("Esc") + Move(b.x, b.upperArrow) + Click(1) + Keys("Enter");
  });
  GraphicsHost g(MakeSetup({}, m.script, true));
  g.StartWindows();
  ScrollList& s = m.s;
  BuildList(s, 25);
  DrawScrollList(s);
  SelectFromScrollList(s);
  EXPECT_EQ(s.view.top, 16);
  // Enter chooses the current line even though scrolling has taken it out of view.
  EXPECT_EQ(s.list.current, 1);
  EXPECT_TRUE(s.list.chosen);
  // The current line is out of view: the next selection shows it again.
  SelectFromScrollList(s);
  EXPECT_EQ(s.view.top, 1);
  EXPECT_FALSE(s.list.chosen);
  const auto shown = RowPixels(s);
  DrawScrollList(s);
  EXPECT_EQ(RowPixels(s), shown);
  // Esc after scrolling the entry line out of view: the nearest visible line.
  SelectFromScrollList(s);
  EXPECT_FALSE(s.list.chosen);
  EXPECT_EQ(s.view.top, 16);
  EXPECT_EQ(s.list.current, 16);
  SelectFromScrollList(s);
  EXPECT_GT(s.view.top, 1);
  EXPECT_LT(s.view.top, 16);
  EXPECT_EQ(s.list.current, 16);
  EXPECT_TRUE(s.list.chosen);
  FreeScrollList(s);
}

TEST(ScrollList, AKeyAfterMouseScrollingRedrawsTheRows) {
  MouseList m([](const ScrollList& s) {
    const BarPoints b = Bar(s);
    return Move(b.x, b.lowerArrow) + Click(40) + Keys("Down Enter");
  });
  GraphicsHost g(MakeSetup({}, m.script, true));
  g.StartWindows();
  ScrollList& s = m.s;
  BuildList(s, 25);
  DrawScrollList(s);
  SelectFromScrollList(s);
  EXPECT_EQ(s.list.current, 2);
  EXPECT_EQ(s.view.top, 2);
  ASSERT_TRUE(s.list.markerShown);
  const Rect box = ScrollBar().markerBox;
  // The key has shown the marker, but a fresh draw with a mouse leaves it out. Inverting its box
  // once more takes it off, so that the two pictures can be compared.
  InvertBox(box.x1, box.x2, box.y1, box.y2);
  const auto shown = RowPixels(s);
  DrawScrollList(s);
  EXPECT_EQ(RowPixels(s), shown);
  FreeScrollList(s);
}

TEST(ScrollList, ClicksOnTheTrackPage) {
  MouseList m([](const ScrollList& s) {
    const BarPoints b = Bar(s);
    // Three pixels inside the track from either arrow: free of the thumb in the positions where
    // the script clicks there.
    const int belowThumb = s.frameBox.y1 + CharHeight() + 3;
    const int aboveThumb = s.frameBox.y2 - CharHeight() - 3;
    return Move(b.x, belowThumb) + Click() + Keys("Enter") + Move(b.x, belowThumb) + Click() + Keys("Enter") +
           Move(b.x, aboveThumb) + Click() + Keys("Enter");
  });
  GraphicsHost g(MakeSetup({}, m.script, true));
  g.StartWindows();
  ScrollList& s = m.s;
  BuildList(s, 25);
  DrawScrollList(s);
  // A click pages by ten rows: 1 to 11, then 21 is held at the last possible top, 16, and back up
  // to 6. The current line goes to the top of the view each time.
  const struct {
    Int16 top;
  } expected[] = {{11}, {16}, {6}};
  for (const auto& e : expected) {
    SelectFromScrollList(s);
    EXPECT_EQ(s.view.top, e.top);
    EXPECT_EQ(s.list.current, e.top);
    EXPECT_TRUE(s.list.chosen);
  }
  FreeScrollList(s);
}

// Three lines have no scroll bar, yet a click at that place still acts: it brings the current line
// from 3 back to 1 and leaves the list open for the Enter.
TEST(ScrollList, AClickWhereTheTrackWouldBeGoesToTheFirstLine) {
  ScrollList s;
  std::string script;
  {
    // The inner block ends this host before the second one is built.
    GraphicsHost probe(MakeSetup({}, "", true));
    probe.StartWindows();
    BuildList(s, 3);
    script = Keys("Down Down") + Move(Bar(s).x, s.frameBox.y1 + CharHeight() + 2) + Click() + Keys("Enter");
    FreeScrollList(s);
  }
  GraphicsHost run(MakeSetup({}, script, true));
  run.StartWindows();
  BuildList(s, 3);
  DrawScrollList(s);
  SelectFromScrollList(s);
  EXPECT_EQ(s.list.current, 1);
  EXPECT_EQ(s.view.top, 1);
  EXPECT_TRUE(s.list.chosen);
  FreeScrollList(s);
}

TEST(ScrollList, DraggingTheThumbToTheEndAndBack) {
  MouseList m([](const ScrollList& s) {
    const BarPoints b = Bar(s);
    const int h = CharHeight();
    // With the view at the top the thumb touches the upper arrow, and at the end the lower one, so
    // five pixels inside hits it each time. Press and release are written out separately because
    // the moves between them make the drag.
    const int inThumbAtTop = s.frameBox.y2 - h - 5;
    const int inThumbAtBottom = s.frameBox.y1 + h + 5;
    return Move(b.x, inThumbAtTop) + "press\n" + Settle() + Move(b.x, inThumbAtTop - 30) +
           Move(b.x, s.frameBox.y1 - 10) + "release\n" + Settle() + Keys("Enter") + Move(b.x, inThumbAtBottom) +
           "press\n" + Settle() + Move(b.x, s.frameBox.y2 + 20) + "release\n" + Settle() + Keys("Enter");
  });
  GraphicsHost g(MakeSetup({}, m.script, true));
  g.StartWindows();
  ScrollList& s = m.s;
  BuildList(s, 25);
  DrawScrollList(s);
  SelectFromScrollList(s);
  // The pointer was dragged beyond the frame, but the view stops at its last top, 16, and the
  // current line follows it.
  EXPECT_EQ(s.view.top, 16);
  EXPECT_EQ(s.list.current, 16);
  // Dragging must hand back the normal paint mode, or later drawing would mix with what is on the
  // screen.
  EXPECT_EQ(GetPaintMode(), PaintMode::Replace);
  SelectFromScrollList(s);
  EXPECT_EQ(s.view.top, 1);
  EXPECT_EQ(s.list.current, 1);
  FreeScrollList(s);
}

}  // namespace
}  // namespace velta
