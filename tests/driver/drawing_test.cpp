// Windows, view ports and clipping; lines, paint modes, pattern fills, the
// boundary fill, block copies and off-screen screens.
#include <algorithm>
#include <cstdlib>

#include "tests/driver/driver_fixture.h"

namespace velta::driver::testing {
namespace {

using Drawing = DriverTest;

TEST_F(Drawing, WindowCoordinatesStartAtTheLowerLeftCornerAndDrawingIsClippedToTheWindow) {
  Handle w = NewWindow(100, 50, 40, 30);
  d->SetWind(w);
  EXPECT_FALSE(d->IsFullScreen());
  EXPECT_EQ(d->WindX(), 100);
  EXPECT_EQ(d->WindY(), 50);
  EXPECT_EQ(d->WindWidth(), 40);
  EXPECT_EQ(d->WindHeight(), 30);
  Handle got = 0;
  d->GetWind(got);
  EXPECT_EQ(got, w);

  d->SetColorIndex(2);
  // The arguments run x1, x2, y1, y2 in window coordinates. Clipping to the 40 by 30 window leaves
  // columns 0 to 10 and rows 0 to 29, hence 11 * 30 pixels and no error.
  EXPECT_EQ(Op(183, [](Driver& x) { x.FillBlock(kSolidPattern, -10, 10, -10, 100); }), 0);
  EXPECT_EQ(Count(2, 0, 639, 0, 349), 11 * 30);
  EXPECT_EQ(Pixel(100, 50), 2);
  EXPECT_EQ(Pixel(110, 79), 2);
  EXPECT_EQ(Pixel(99, 50), 0);
  EXPECT_EQ(Pixel(100, 80), 0);
  // GetPixel counts from the window's corner and Pixel from the screen's, so this is the pixel
  // read above as (100, 50).
  EXPECT_EQ(d->GetPixel(0, 0), 2);
  EXPECT_EQ(d->GetPixel(-1, 0), 0) << "outside the window reads 0";

  d->SetFullScreen();
  EXPECT_TRUE(d->IsFullScreen());
  EXPECT_EQ(d->WindWidth(), 640);
  EXPECT_EQ(d->GetPixel(100, 50), 2);
}

TEST_F(Drawing, ViewPortRestrictsDrawingAndFillBlockOutsideItIs40) {
  Handle w = NewWindow(0, 0, 100, 100);
  d->SetWind(w);
  ASSERT_EQ(Op(99, [](Driver& x) { x.SetViewPort(10, 19, 20, 29); }), 0);
  d->SetColorIndex(5);
  // Clearing paints the view port in the current colour, here columns 10 to 19 and rows 20 to 29
  // of the window: 100 pixels.
  d->ClearViewPort();
  EXPECT_EQ(Count(5, 0, 639, 0, 349), 100);
  EXPECT_EQ(Pixel(10, 20), 5);
  EXPECT_EQ(Pixel(19, 29), 5);

  EXPECT_EQ(Op(183, [](Driver& x) { x.FillBlock(kSolidPattern, 30, 40, 20, 29); }), 40);
  // This rectangle lies outside the view port too, but its x2 is below its x1. Being empty takes
  // precedence, so error 40 is not raised.
  EXPECT_EQ(Op(183, [](Driver& x) { x.FillBlock(kSolidPattern, 5, 4, 0, 0); }), 0) << "an empty rectangle";
  d->SetColorIndex(6);
  d->MoveTo(0, 25);
  d->LineTo(99, 25);
  EXPECT_EQ(Count(6, 0, 639, 0, 349), 10);

  // Selecting the window that is already current still drops the view port, so the clear covers
  // all 10000 pixels instead of 100.
  d->SetWind(w);
  d->ClearViewPort();
  EXPECT_EQ(Count(6, 0, 639, 0, 349), 100 * 100) << "SetWind starts with the whole window";
}

TEST_F(Drawing, WindModeRestoresWindowViewPortPaintModeAndColour) {
  Handle a = NewWindow(0, 0, 100, 100);
  Handle b = NewWindow(200, 0, 100, 100);
  d->SetWind(a);
  d->SetViewPort(0, 9, 0, 9);
  d->SetPaintMode(PaintMode::Or);
  d->SetColorIndex(3);
  Handle mode = 0;
  ASSERT_EQ(Op(78, [&](Driver& x) { x.GetWindMode(mode); }), 0);
  ASSERT_NE(mode, 0u);

  d->SetWind(b);
  d->SetPaintMode(PaintMode::Replace);
  d->SetColorIndex(9);
  // Restoring uses up the saved state: the handle comes back as 0, so one GetWindMode serves one
  // SetWindMode.
  d->SetWindMode(mode);
  EXPECT_EQ(mode, 0u);
  Handle current = 0;
  d->GetWind(current);
  EXPECT_EQ(current, a);
  EXPECT_EQ(d->GetPaintMode(), PaintMode::Or);
  EXPECT_EQ(d->GetColorIndex(), 3);
  d->ClearViewPort();
  // 100 pixels are the restored 10 by 10 view port; with the whole window it would be 10000.
  EXPECT_EQ(Count(3, 0, 639, 0, 349), 100);

  d->GetWindMode(mode);
  d->DisposeWind(a);
  EXPECT_TRUE(d->IsFullScreen()) << "disposing the current window";
  // Window b is made current first, so that the full screen seen afterwards can come only from
  // SetWindMode, which falls back to it when its window has been disposed of.
  d->SetWind(b);
  d->SetWindMode(mode);
  EXPECT_TRUE(d->IsFullScreen()) << "the saved window is gone";
}

TEST_F(Drawing, AdjustWindMovesAndResizes) {
  Handle w = NewWindow(0, 0, 100, 100);
  bool ok = false;
  EXPECT_EQ(Op(90, [&](Driver& x) { x.AdjustWind(w, 8, 16, 24, 32, ok); }), 0);
  EXPECT_TRUE(ok);
  d->SetWind(w);
  EXPECT_EQ(d->WindX(), 8);
  EXPECT_EQ(d->WindHeight(), 32);
  // 630 + 24 is 654, past the 640 columns of the screen, so the change is refused with ok false.
  EXPECT_EQ(Op(90, [&](Driver& x) { x.AdjustWind(w, 630, 0, 24, 32, ok); }), 22);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Op(90, [&](Driver& x) { x.AdjustWind(w, 8, 16, 0, 0, ok); }), 0) << "an empty window is allowed";
  d->SetWind(w);
  EXPECT_EQ(Op(183, [](Driver& x) { x.FillBlock(kSolidPattern, 0, -1, 0, -1); }), 0);
}

TEST_F(Drawing, LineToDrawsBothEndsInTheLinePatternAndMovesThePosition) {
  d->SetColorIndex(1);
  d->MoveTo(10, 10);
  d->LineTo(13, 13);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Pixel(10 + i, 10 + i), 1);
  EXPECT_EQ(Count(1, 0, 639, 0, 349), 4);
  EXPECT_EQ(d->GetX(), 13);
  EXPECT_EQ(d->GetY(), 13);

  d->SetLinePattern(0x8888);
  // 8888h is 1000 four times over. The top bit belongs to the first point, so of columns 0 to 15
  // just 0, 4, 8 and 12 are drawn.
  d->MoveTo(0, 100);
  d->LineTo(15, 100);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(Pixel(x, 100), x % 4 == 0 ? 1 : 0) << x;
  d->SetLinePattern(0xFFFF);
  d->MoveTo(50, 200);
  d->LineTo(50, 190);
  EXPECT_EQ(Count(1, 50, 50, 190, 200), 11);
}

// A horizontal or vertical line cut by the view port draws only the points
// of its pattern inside it, the pattern counted from the line's first point
// whichever way it runs.
TEST_F(Drawing, StraightLinesCutByTheViewPortKeepThePatternOfTheirFirstPoint) {
  // Lines that cross the view port both ways, run along its edges, stop one pixel short of it or
  // pass one pixel beside it, and single points just inside and just outside.
  const struct {
    int x0, y0, x1, y1;
  } lines[] = {{90, 150, 130, 150}, {130, 150, 90, 150}, {110, 80, 110, 220}, {110, 220, 110, 80},
               {100, 100, 119, 100}, {119, 199, 119, 100}, {95, 120, 99, 120},  {90, 99, 130, 99},
               {120, 90, 120, 210}, {105, 150, 105, 150}, {99, 150, 99, 150}};
  // Read backwards these bits give another pattern, so a line that starts its count at the wrong
  // end shows up.
  constexpr Word kPattern = 0xF0C3;
  for (const auto& l : lines) {
    SCOPED_TRACE(::testing::Message() << l.x0 << "," << l.y0 << " → " << l.x1 << "," << l.y1);
    // The whole screen is wiped before the view port is set, so the count at the end of the loop
    // holds this line's points alone.
    d->SetFullScreen();
    d->SetColorIndex(0);
    d->FillBlock(kSolidPattern, 0, 639, 0, 349);
    ASSERT_EQ(Op(99, [](Driver& x) { x.SetViewPort(100, 119, 100, 199); }), 0);
    d->SetLinePattern(kPattern);
    d->SetColorIndex(1);
    d->MoveTo(l.x0, l.y0);
    d->LineTo(l.x1, l.y1);
    const int sx = l.x1 > l.x0 ? 1 : l.x1 < l.x0 ? -1 : 0, sy = l.y1 > l.y0 ? 1 : l.y1 < l.y0 ? -1 : 0;
    const int n = std::max(std::abs(l.x1 - l.x0), std::abs(l.y1 - l.y0)) + 1;
    int drawn = 0;
    for (int k = 0; k < n; ++k) {
      const int x = l.x0 + k * sx, y = l.y0 + k * sy;
      const bool inside = x >= 100 && x <= 119 && y >= 100 && y <= 199;
      // For 90 to 130 in row 150 the first point inside is k = 10, whose bit 5 is clear; k = 14
      // has bit 1 set and lights column 104. Drawn from 130 to 90, the same k = 14 lights column
      // 116.
      const bool set = inside && ((kPattern >> (15 - k % 16)) & 1);
      drawn += set;
      ASSERT_EQ(Pixel(x, y), set ? 1 : 0) << "point " << k;
    }
    // The loop looks at points on the line; the total over the screen also catches strays beside
    // it.
    EXPECT_EQ(Count(1, 0, 639, 0, 349), drawn);
  }
  d->SetLinePattern(0xFFFF);
}

TEST_F(Drawing, PaintModesAndColourMaskCombineWithTheScreen) {
  // The mask names the bits that may change. Replace with mask 3 takes the low two bits from 0110
  // and the rest from 1100, giving 1110 or 14. Exclusive-or with mask 4 flips bit 2 alone, so 12
  // becomes 8.
  const struct {
    Word mode;
    Word mask;
    int expected;  // drawing colour 6 (0110) over colour 12 (1100)
  } cases[] = {{PaintMode::Replace, 15, 6}, {PaintMode::And, 15, 4}, {PaintMode::Or, 15, 14},
               {PaintMode::Xor, 15, 10}, {PaintMode::Replace, 3, 14}, {PaintMode::Xor, 4, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " mask " << c.mask);
    // Mode and mask stay set from the case before. Without this reset colour 12 would be combined
    // with old pixels and the starting colour would be wrong.
    d->SetPaintMode(PaintMode::Replace);
    d->SetColorMask(15);
    d->SetColorIndex(12);
    d->FillBlock(kSolidPattern, 0, 7, 0, 7);
    d->SetPaintMode(c.mode);
    d->SetColorMask(c.mask);
    d->SetColorIndex(6);
    d->FillBlock(kSolidPattern, 0, 7, 0, 7);
    EXPECT_EQ(Pixel(3, 3), c.expected);
    d->MoveTo(0, 0);
    d->LineTo(0, 0);
    // Lines use the same rule; a second exclusive-or gives colour 12 back.
    EXPECT_EQ(Pixel(0, 0), c.mode == 3 ? 12 : c.expected);
  }
}

TEST_F(Drawing, ExclusiveOrTwiceRestoresTheScreen) {
  d->SetColorIndex(9);
  d->FillBlock(kCheckerPattern, 0, 99, 0, 99);
  std::vector<int> before;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) before.push_back(Pixel(x, y));
  d->SetPaintMode(PaintMode::Xor);
  d->SetColorIndex(15);
  for (int pass = 0; pass < 2; ++pass) {
    // The block reaches past the pattern onto black and the line crosses both, all within the 120
    // by 120 pixels compared. Each pass flips the same bits, so the second undoes the first
    // whatever lies underneath.
    d->FillBlock(kSolidPattern, 10, 109, 10, 109);
    d->MoveTo(0, 0);
    d->LineTo(119, 60);
  }
  std::vector<int> after;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) after.push_back(Pixel(x, y));
  EXPECT_EQ(after, before);
}

TEST_F(Drawing, PatternTilesAreAlignedToTheScreenAndUnsetBitsLeaveThePixel) {
  d->SetColorIndex(7);
  d->FillBlock(kSolidPattern, 0, 639, 0, 349);
  Handle w = NewWindow(3, 5, 50, 50);
  d->SetWind(w);
  d->SetColorIndex(1);
  d->FillBlock(kCheckerPattern, 0, 49, 0, 49);
  // Row 0 of the tile (55h: the odd columns) is the top row of the screen.
  for (int y = 5; y < 55; ++y) {
    for (int x = 3; x < 53; ++x) {
      // The window begins at (3, 5), off the eight-pixel grid, so a tile aligned to the window
      // would be shifted. Tile rows count from the top of the screen and the top bit is the left
      // pixel: (3, 5) uses row 344 % 8 = 0 and bit 4, which is set in 55h.
      const bool set = (kCheckerPattern[(349 - y) % 8] >> (7 - x % 8)) & 1;
      ASSERT_EQ(Pixel(x, y), set ? 1 : 7) << x << "," << y;
    }
  }
}

// The boundary fill

class Fill : public DriverTest {
 protected:
  // Draws the outline of a rectangle in colour c, screen coordinates.
  void Box(int x1, int x2, int y1, int y2, Word c) {
    // The colour stays at c afterwards, so a test has to choose its fill colour after drawing its
    // boxes.
    d->SetColorIndex(c);
    d->MoveTo(x1, y1);
    d->LineTo(x2, y1);
    d->LineTo(x2, y2);
    d->LineTo(x1, y2);
    d->LineTo(x1, y1);
  }
};

TEST_F(Fill, FillsTheRegionUpToTheBoundaryOnly) {
  Box(10, 60, 10, 40, 4);
  Box(30, 40, 20, 30, 4);  // a hole in the region
  d->SetColorIndex(2);
  ASSERT_EQ(Op(48, [](Driver& x) { x.FillArea(kSolidPattern, 11, 11, 4); }), 0);
  // Inside the outline lie columns 11 to 59 and rows 11 to 39, 49 * 29 pixels. The inner box takes
  // away 11 * 11, its own outline included, which leaves 1300.
  EXPECT_EQ(Count(2, 0, 639, 0, 349), 49 * 29 - 11 * 11);
  EXPECT_EQ(Pixel(35, 25), 0) << "inside the hole";
  EXPECT_EQ(Pixel(9, 9), 0);
  EXPECT_EQ(Count(4, 0, 639, 0, 349), 2 * (50 + 30) + 2 * (10 + 10));
}

TEST_F(Fill, DoesNotLeakThroughADiagonalGap) {
  // Two regions that touch only at a corner: (20,20) and (21,21).
  d->SetColorIndex(4);
  d->FillBlock(kSolidPattern, 0, 100, 0, 100);
  d->SetColorIndex(0);
  d->FillBlock(kSolidPattern, 10, 20, 10, 20);
  d->FillBlock(kSolidPattern, 21, 30, 21, 30);
  d->SetColorIndex(2);
  d->FillArea(kSolidPattern, 15, 15, 4);
  // The fill spreads sideways and up or down, not across corners. A diagonal step from (20, 20)
  // would add the 100 pixels of the second square to these 121.
  EXPECT_EQ(Count(2, 0, 639, 0, 349), 11 * 11);
  EXPECT_EQ(Pixel(21, 21), 0);
}

TEST_F(Fill, PatternFillsReachEveryPartAndLeaveUnsetBitsAlone) {
  // A corridor one pixel wide: with the checkerboard only every other pixel
  // of it is drawn, yet the fill must pass it and reach the room behind.
  d->SetColorIndex(4);
  d->FillBlock(kSolidPattern, 0, 100, 0, 100);
  d->SetColorIndex(0);
  d->FillBlock(kSolidPattern, 10, 20, 10, 20);
  d->FillBlock(kSolidPattern, 21, 50, 15, 15);
  d->FillBlock(kSolidPattern, 51, 70, 10, 30);
  d->SetColorIndex(2);
  d->FillArea(kCheckerPattern, 12, 12, 4);
  const int region = 11 * 11 + 30 + 20 * 21;
  // Colours 2 and 0 together must still make up the 571 pixels of the cut-out region, which shows
  // that no boundary pixel was painted over.
  EXPECT_EQ(Count(2, 0, 100, 0, 100) + Count(0, 0, 100, 0, 100), region);
  // The room has 420 pixels and a checkerboard sets about half. The limit of 150 is loose on
  // purpose: a fill stuck in the corridor would give 0.
  EXPECT_GT(Count(2, 51, 70, 10, 30), 150) << "the room behind the corridor";
  EXPECT_GT(Count(0, 51, 70, 10, 30), 150);
}

TEST_F(Fill, FillColourMayEqualTheBoundaryColour) {
  Box(10, 30, 10, 30, 4);
  d->SetColorIndex(4);
  // Freshly filled pixels look the same as the boundary here, yet the whole inside must be
  // reached: 21 * 21 with the outline.
  d->FillArea(kSolidPattern, 20, 20, 4);
  EXPECT_EQ(Count(4, 10, 30, 10, 30), 21 * 21);
  EXPECT_EQ(Count(4, 0, 639, 0, 349), 21 * 21);
}

TEST_F(Fill, IsBoundedByTheViewPortAndReportsItsErrors) {
  Handle w = NewWindow(100, 100, 50, 50);
  d->SetWind(w);
  d->SetColorIndex(3);
  // Three refusals in turn: a boundary colour above 15, a start at column 50 of a window whose
  // last is 49, and a start on a pixel that already has the boundary colour. None may draw.
  EXPECT_EQ(Op(48, [](Driver& x) { x.FillArea(kSolidPattern, 5, 5, 16); }), 41);
  EXPECT_EQ(Op(48, [](Driver& x) { x.FillArea(kSolidPattern, 50, 5, 1); }), 43);
  EXPECT_EQ(Op(48, [](Driver& x) { x.FillArea(kSolidPattern, 5, 5, 0); }), 42);
  EXPECT_EQ(Count(3, 0, 639, 0, 349), 0);
  // Colour 1 occurs nowhere on the screen, so the edge of the view port is all that stops this
  // fill.
  ASSERT_EQ(Op(48, [](Driver& x) { x.FillArea(kSolidPattern, 5, 5, 1); }), 0);
  EXPECT_EQ(Count(3, 0, 639, 0, 349), 50 * 50);
  EXPECT_EQ(Count(3, 100, 149, 100, 149), 50 * 50);
}

// Block copies

class Copy : public DriverTest {
 protected:
  // A 10×10 block whose pixel (x, y) has colour (x + y) % 15 + 1.
  void Block(int x0, int y0) {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        // The colours run from 1 to 15 and never reach 0, so a pixel that was not copied stands
        // out against black. A line from a point to itself draws that one pixel.
        d->SetColorIndex((x + y) % 15 + 1);
        d->MoveTo(x0 + x, y0 + y);
        d->LineTo(x0 + x, y0 + y);
      }
  }
  bool IsBlock(int x0, int y0) const {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        if (Pixel(x0 + x, y0 + y) != (x + y) % 15 + 1) return false;
    return true;
  }
};

TEST_F(Copy, OverlappingCopiesWorkInBothDirections) {
  // The moves are shorter than the ten-pixel block, so source and target overlap. Whatever the
  // direction, source pixels must not be overwritten before they have been read.
  const struct {
    int dx, dy;
  } moves[] = {{3, 2}, {-3, -2}, {0, 5}, {5, 0}, {-4, 7}};
  for (const auto& m : moves) {
    SCOPED_TRACE(::testing::Message() << m.dx << "," << m.dy);
    d->SetColorIndex(0);
    d->FillBlock(kSolidPattern, 0, 639, 0, 349);
    Block(100, 100);
    ASSERT_EQ(Op(198, [&](Driver& x) { x.CopyBlock(100, 109, 100, 109, 100 + m.dx, 100 + m.dy); }), 0);
    EXPECT_TRUE(IsBlock(100 + m.dx, 100 + m.dy));
  }
}

TEST_F(Copy, TargetIsClippedToTheViewPort) {
  Block(0, 0);
  Handle w = NewWindow(0, 0, 105, 200);
  d->SetWind(w);
  d->CopyBlock(0, 9, 0, 9, 100, 50);
  // Columns 100 to 104 are the last five of the window, so just the first half of the block
  // arrives.
  for (int x = 100; x < 105; ++x) EXPECT_EQ(Pixel(x, 50), (x - 100) % 15 + 1);
  EXPECT_EQ(Pixel(105, 50), 0);
  d->CopyBlock(0, 9, 0, 9, -5, 100);
  EXPECT_EQ(Pixel(0, 100), 6) << "source column 5 lands at column 0";
}

// Off-screen screens

TEST_F(Drawing, OffScreenDrawingLeavesTheVisibleScreenAlone) {
  Handle screen = 0;
  bool ok = false;
  ASSERT_EQ(Op(201, [&](Driver& x) { x.NewScreen(screen, ok); }), 0);
  ASSERT_TRUE(ok);
  // The version is taken before the switch, so that drawing off screen can be shown not to change
  // it, while PutPicture on the visible screen does.
  const auto version = d->Version();
  ASSERT_EQ(Op(207, [&](Driver& x) { x.SetScreen(screen); }), 0);
  d->SetColorIndex(5);
  d->FillBlock(kSolidPattern, 0, 9, 0, 9);
  // GetPixel reads the screen being drawn on, Pixel the frame that is shown; here the two differ.
  EXPECT_EQ(d->GetPixel(5, 5), 5);
  EXPECT_EQ(Pixel(5, 5), 0);
  EXPECT_EQ(d->Version(), version);
  Handle picture = 0;
  // The picture is the way across: cut from the off-screen surface, it outlives ResetScreen and is
  // put on the visible one.
  d->GetPicture(picture, 0, 9, 0, 9, ok);
  d->ResetScreen();
  EXPECT_EQ(d->GetPixel(5, 5), 0);
  d->PutPicture(picture, 20, 20);
  EXPECT_EQ(Pixel(25, 25), 5);
  EXPECT_NE(d->Version(), version);

  d->SetScreen(screen);
  // The screen is disposed of while it is the current one, which must not leave the driver drawing
  // into freed memory.
  d->DisposeScreen(screen);
  EXPECT_EQ(screen, 0u);
  EXPECT_EQ(d->GetPixel(25, 25), 5) << "drawing went back to the visible screen";
}

TEST_F(Drawing, ClearScreenClearsTheWholeSurface) {
  d->SetColorIndex(3);
  d->FillBlock(kSolidPattern, 0, 639, 0, 349);
  Handle w = NewWindow(0, 0, 10, 10);
  d->SetWind(w);
  // Neither the 10 by 10 window nor colour 3 matters here: all 640 * 350 pixels become 0.
  d->ClearScreen();
  EXPECT_EQ(Count(0, 0, 639, 0, 349), 640 * 350);
}

}  // namespace
}  // namespace velta::driver::testing
