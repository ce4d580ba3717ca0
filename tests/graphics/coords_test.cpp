/*
 * Checks how the graphics library turns abstract positions, alignments and colour roles into
 * pixels on the EGA and CGA screens. A test builds a GraphicsHost and calls StartGraphics before
 * the free functions, which take no host, so window, position, alignment, font and colour carry
 * over from call to call. Results come back as returned values, as pixels, or as text events in
 * the host's trace, searched only from the length noted before the call.
 */
#include <gtest/gtest.h>

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using testing::GraphicsHost;
using testing::HostSetup;

TEST(Coordinates, ScreenAxesOnTheEgaScreen) {
  GraphicsHost g;
  g.StartGraphics();
  struct Case { Int16 v, x, y; };
  // The axis runs from -500 to 500 over pixels 0 to 639 and 0 to 349, rounded to nearest: -100
  // gives 400 * 639 / 1000 = 255.6, so 256, and 400 * 349 / 1000 = 139.6, so 140.
  for (Case c : {Case{-500, 0, 0}, Case{-100, 256, 140}, Case{0, 320, 175}, Case{100, 383, 209},
                 Case{500, 639, 349}}) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(ScreenX(c.v), c.x);
    EXPECT_EQ(ScreenY(c.v), c.y);
  }
}

TEST(Coordinates, CgaScreenExtentAndRows) {
  GraphicsHost g(HostSetup{.args = {"CGA"}});
  g.StartGraphics();
  EXPECT_EQ(ScreenType(), ScreenKind::Cga);
  EXPECT_EQ(YMax(), 199);
  EXPECT_EQ(ScreenY(500), 199);
  EXPECT_EQ(TextRowY(24) - TextRowY(25), 8);
  EXPECT_EQ(TextRowY(25), 0);
}

TEST(Coordinates, TextRowsOnTheEgaScreen) {
  GraphicsHost g;
  g.StartGraphics();
  EXPECT_EQ(TextRowY(25), 0);
  // Rows count down to 25 at y 0, 14 pixels apart: (25 - 1) * 14 = 336.
  EXPECT_EQ(TextRowY(1), 336);
  EXPECT_EQ(TextRowY(24), 14);
}

TEST(Coordinates, WindowMiddleRoundsHalfwayAwayFromZero) {
  GraphicsHost g;
  g.StartGraphics();
  // An odd and an even width: 201 has its exact middle at 100, while 200 gives 199 / 2 = 99.5,
  // which must also round to 100.
  for (Int16 width : {201, 200}) {
    SCOPED_TRACE(width);
    Handle w = 0;
    bool ok = false;
    NewWind(w, 10, 10, width, 50, ok);
    ASSERT_TRUE(ok);
    SetWind(w);
    EXPECT_EQ(WindowX(0), 100);
    EXPECT_EQ(WindowX(-500), 0);
    EXPECT_EQ(WindowX(500), width - 1);
    SetFullScreen();
    DisposeWind(w);
  }
  EXPECT_EQ(RoundAway(-2.5), -3);
  EXPECT_EQ(RoundAway(2.5), 3);
}

// The x of the first text event in the trace after `from`.
int TracedTextX(const std::string& trace, std::size_t from = 0) {
  auto at = trace.find("\"ev\":\"text\",\"x\":", from);
  if (at == std::string::npos) return -99999;
  // The searched key is 16 characters long, so the number starts right after it; stoi stops at the
  // comma or brace that follows.
  return std::stoi(trace.substr(at + 16));
}

TEST(Coordinates, AlignedTextShifts) {
  GraphicsHost g;
  g.StartGraphics();
  // One width stands for all digits and letters below, so the expected shifts hold only while the
  // font gives them equal widths.
  const Int16 w = CharWidth('3');
  struct Case { Byte h; const char* text; int dx; };
  const Case cases[] = {
      {Align::DecimalPoint, "3.5", -w}, {Align::DecimalPoint, ".5", 0}, {Align::SignHangs, "-12", -CharWidth('-')},
      {Align::SignHangs, "12", 0},      {Align::Centre, "abcd", -2 * w}, {Align::Right, "abc", -3 * w},
      {Align::Left, "abc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t from = g.Trace().size();
    MoveTo(200, 100);
    SetTextHAlign(c.h);
    WriteAligned(c.text);
    EXPECT_EQ(TracedTextX(g.Trace(), from), 200 + c.dx);
  }
  DefaultTextAlign();
}

TEST(Coordinates, VerticalAlignmentMovesTheBaseline) {
  GraphicsHost g;
  g.StartGraphics();
  const Int16 base = CharBase(), height = CharHeight();
  struct Case { Byte v; int dy; };
  // Offsets place the baseline inside the character cell, with y growing upwards. For Top and a
  // height of 14, the cell's lowest line lands at 100 - 13 = 87 and its highest at 100.
  const Case cases[] = {{Align::Baseline, 0},
                        {Align::Bottom, base},
                        {Align::Top, base - height + 1},
                        {Align::Centre, base - height / 2},
                        {9, 0}};  // an unknown code keeps the baseline
  for (Case c : cases) {
    SCOPED_TRACE(c.v);
    MoveTo(50, 100);
    SetTextVAlign(c.v);
    std::size_t from = g.Trace().size();
    WriteAligned("x");
    auto at = g.Trace().find("\"y\":", from);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::stoi(g.Trace().substr(at + 4)), 100 + c.dy);
  }
}

TEST(Coordinates, WriteAlignedSwallowsErrorsAndLeavesCheckingOn) {
  GraphicsHost g;
  g.StartGraphics();
  // Checking is switched off first to show that WriteAligned ends with it on, rather than
  // restoring the state it found.
  PaintErrorsOff();
  WriteAligned("abc");
  EXPECT_TRUE(PaintErrorsActive());
}

TEST(Coordinates, FontSelectionFallsBack) {
  GraphicsHost g;
  g.StartGraphics();
  const Int16 systemHeight = CharHeight();
  // No default font yet: the empty handle selects the built-in font at once.
  SelectFont(0);
  EXPECT_EQ(CharHeight(), systemHeight);
  EXPECT_TRUE(PaintErrorsActive());

  // The result starts at -1 so that the 0 required below can only come from LoadFont.
  Handle font = 0;
  Int16 result = -1;
  WithPaintErrorsOff([&] { LoadFont(font, "VELTA.FON", result); });
  ASSERT_EQ(result, 0);
  SetDefaultFont(font);
  // An unknown font falls back to the default font, without a fatal error.
  SelectFont(12345);
  EXPECT_TRUE(PaintErrorsActive());
  EXPECT_EQ(PaintResult(), 0);
  // A default font that cannot be selected either: the built-in font.
  DisposeFont(font);
  SelectFont(12345);
  EXPECT_EQ(CharHeight(), systemHeight);
}

TEST(Coordinates, ColourRolesPerScreen) {
  {
    // The braces end this host before the CGA one is built, as the colour functions read shared
    // state.
    GraphicsHost g;
    g.StartGraphics();
    EXPECT_EQ(ScreenColor(), 1);
    EXPECT_EQ(BarColor(), 12);
    EXPECT_EQ(ScrollDragColor(), 12);
  }
  {
    GraphicsHost g(HostSetup{.args = {"CGA"}});
    g.StartGraphics();
    EXPECT_EQ(ScreenColor(), 0);
    EXPECT_EQ(BarTextColor(), 1);
    EXPECT_EQ(ScrollThumbColor(), 0);
  }
}

TEST(Coordinates, InvertTwiceRestoresAndShadeChecks) {
  for (const char* screen : {"EGA", "CGA"}) {
    SCOPED_TRACE(screen);
    GraphicsHost g(HostSetup{.args = {screen}});
    g.StartGraphics();
    SetColorIndex(LogicalColour(4));
    FillBlock(kSolidPattern, 10, 40, 10, 40);
    const Word before = GetPixel(20, 20);
    // Box arguments run x first, then y, both ends included. InvertBox must also leave the current
    // colour index as it was.
    InvertBox(10, 40, 10, 40);
    EXPECT_NE(GetPixel(20, 20), before);
    InvertBox(10, 40, 10, 40);
    EXPECT_EQ(GetPixel(20, 20), before);
    EXPECT_EQ(GetColorIndex(), LogicalColour(4));

    SetColorIndex(0);
    FillBlock(kSolidPattern, 100, 107, 100, 107);
    SetColorIndex(LogicalColour(15));
    FillBlock(kSolidPattern, 200, 207, 100, 107);
    ShadeBox(100, 107, 100, 107);
    ShadeBox(200, 207, 100, 107);
    // Every other pixel changes: set on black (colour screens), cleared on
    // white (two-colour screens).
    int changedOnBlack = 0, changedOnWhite = 0;
    // Each box is 8 by 8, 64 pixels, so shading every other one changes 32.
    for (int y = 100; y <= 107; ++y)
      for (int x = 0; x < 8; ++x) {
        changedOnBlack += GetPixel(100 + x, y) != 0;
        changedOnWhite += GetPixel(200 + x, y) != LogicalColour(15);
      }
    if (MaxColor() == 15) EXPECT_EQ(changedOnBlack, 32);
    else EXPECT_EQ(changedOnWhite, 32);
  }
}

}  // namespace
}  // namespace velta
