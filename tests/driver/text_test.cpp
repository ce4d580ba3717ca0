// Fonts, text on the graphics screen, the trace of written text, waiting
// for keys and editing a text in place.
#include <filesystem>
#include <functional>
#include <initializer_list>

#include "platform/codepage.h"
#include "tests/driver/driver_fixture.h"

namespace velta::driver::testing {
namespace {

using namespace velta::literals;
using Text = DriverTest;

// Checks text: built-in and loaded fonts, drawing on the graphics screen, the trace of written
// text, waiting for keys and editing in place. Text starts at the current position, which lies on
// the baseline and moves right by the width of each character; the tests compare pixels with the
// font's own bits or count colours. Font files are written to the data directory and loaded by
// name, and keys are queued in the host before the operation that reads them. Positions count from
// the current window, Pixel and Count from the screen.
TEST_F(Text, SystemFontIsTheBuiltInFontOfTheScreen) {
  const Font& f = BuiltInFont8x14();
  EXPECT_EQ(d->CharHeight(), 14);
  EXPECT_EQ(d->CharBase(), f.base);
  // The base is the number of cell rows below the baseline, so it has to leave rows on both sides
  // of it.
  EXPECT_GT(d->CharBase(), 0);
  EXPECT_LT(d->CharBase(), 14);
  EXPECT_EQ(d->CharWidth('A'), 8);
  EXPECT_EQ(d->CharWidth(0xE0), 8);
}

// The cell of a character: columns x … x + width − 1, rows y − base …
// y − base + height − 1, the glyph's top row at the top.
TEST_F(Text, GlyphsAreDrawnInTheirCellAboveAndBelowTheBaseline) {
  const Font& f = BuiltInFont8x14();
  d->SetColorIndex(3);
  // A ground of 3 over the whole screen tells pixels the text leaves alone from those it sets to
  // 14.
  d->FillBlock(kSolidPattern, 0, 639, 0, 349);
  d->SetColorIndex(14);
  d->MoveTo(50, 100);
  d->WriteString("AB");
  EXPECT_EQ(d->GetX(), 66);
  EXPECT_EQ(d->GetY(), 100);
  // The glyph's row 0 is its top, while y grows upward, hence top − row below. With a base of 3,
  // say, the cell would reach from 97 to 110.
  const int top = 100 - f.base + f.height - 1;
  for (int row = 0; row < f.height; ++row)
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(Pixel(50 + x, top - row), f.Pixel('A', x, row) ? 14 : 3) << x << "," << row;
      ASSERT_EQ(Pixel(58 + x, top - row), f.Pixel('B', x, row) ? 14 : 3) << x << "," << row;
    }
  // As many pixels of 14 on the whole screen as in the two cells means that nothing was drawn
  // outside them.
  EXPECT_EQ(Count(14, 0, 639, 0, 349), Count(14, 50, 65, top - f.height + 1, top));
}

// A cell cut by the view port, or reaching past the edge of the screen,
// keeps exactly its pixels inside: on every side, opaque text too.
TEST_F(Text, GlyphsCutByTheViewPortKeepTheirPixelsInsideIt) {
  const Font& f = BuiltInFont8x14();
  const struct {
    int x, y;  // the position; the view port 100…119 × 100…199, or the whole screen
    bool whole;
  } cells[] = {{96, 150, false}, {116, 150, false}, {110, 195, false}, {110, 103, false}, {94, 196, false},
               {90, 150, false}, {124, 150, false}, {-5, 150, true},   {636, 150, true},  {300, 345, true},
               {300, 2, true}};
  ASSERT_EQ(Op(390, [](Driver& x) { x.SetBackground(kSolidPattern, 5); }), 0);
  d->OpaqueText();
  for (const auto& c : cells) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    d->SetFullScreen();
    d->SetColorIndex(3);
    d->FillBlock(kSolidPattern, 0, 639, 0, 349);
    const int x1 = c.whole ? 0 : 100, x2 = c.whole ? 639 : 119, y1 = c.whole ? 0 : 100, y2 = c.whole ? 349 : 199;
    ASSERT_EQ(Op(99, [&](Driver& x) { x.SetViewPort(x1, x2, y1, y2); }), 0);
    d->SetColorIndex(14);
    d->MoveTo(c.x, c.y);
    d->WriteString("W");
    EXPECT_EQ(d->GetX(), c.x + 8);
    const int top = c.y - f.base + f.height - 1;
    int drawn = 0;
    for (int row = 0; row < f.height; ++row)
      for (int col = 0; col < 8; ++col) {
        const int x = c.x + col, y = top - row;
        if (x < 0 || x > 639 || y < 0 || y > 349) continue;
        const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        drawn += inside;
        ASSERT_EQ(Pixel(x, y), !inside ? 3 : f.Pixel('W', col, row) ? 14 : 5) << col << "," << row;
      }
    EXPECT_EQ(Count(3, 0, 639, 0, 349), 640 * 350 - drawn);
  }
  d->TransparentText();
}

// Text combines with the screen by the paint mode and the colour mask, as
// every drawing does: the set pixels with the drawing colour, the unset ones
// of an opaque cell with the background, the others left.
TEST_F(Text, GlyphsCombineWithTheScreenByThePaintModeAndTheColourMask) {
  const Font& f = BuiltInFont8x14();
  const struct {
    Word mode, mask;
  } cases[] = {{PaintMode::Replace, 15}, {PaintMode::Replace, 3}, {PaintMode::And, 15},
               {PaintMode::Or, 5},       {PaintMode::Xor, 15},    {PaintMode::Xor, 4}};
  auto combined = [](Word mode, Word mask, int old, int c) {
    const int v = mode == PaintMode::And ? old & c : mode == PaintMode::Or ? old | c : mode == PaintMode::Xor ? old ^ c : c;
    return (old & ~mask & 15) | (v & mask);
  };
  ASSERT_EQ(Op(390, [](Driver& x) { x.SetBackground(kSolidPattern, 9); }), 0);
  for (const auto& c : cases)
    for (const bool opaque : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " mask " << c.mask << (opaque ? " opaque" : ""));
      d->SetPaintMode(PaintMode::Replace);
      d->SetColorMask(15);
      d->SetColorIndex(12);  // 1100 under the text
      d->FillBlock(kSolidPattern, 0, 639, 0, 349);
      d->SetPaintMode(c.mode);
      d->SetColorMask(c.mask);
      d->SetColorIndex(6);  // 0110 drawn, over 1001 behind an opaque cell
      if (opaque) d->OpaqueText();
      else d->TransparentText();
      d->MoveTo(40, 100);
      d->WriteString("W");
      const int top = 100 - f.base + f.height - 1;
      for (int row = 0; row < f.height; ++row)
        for (int col = 0; col < 8; ++col) {
          const int expected =
              f.Pixel('W', col, row) ? combined(c.mode, c.mask, 12, 6) : opaque ? combined(c.mode, c.mask, 12, 9) : 12;
          ASSERT_EQ(Pixel(40 + col, top - row), expected) << col << "," << row;
        }
    }
  d->SetPaintMode(PaintMode::Replace);
  d->SetColorMask(15);
  d->TransparentText();
}

TEST_F(Text, OpaqueTextFillsTheCellWithTheWindowBackground) {
  Handle w = NewWindow(0, 0, 200, 100);
  d->SetWind(w);
  d->SetColorIndex(3);
  // Cleared before SetBackground, so the window holds no 5 yet and each 5 counted later comes from
  // the opaque text.
  d->ClearViewPort();
  ASSERT_EQ(Op(390, [](Driver& x) { x.SetBackground(kSolidPattern, 5); }), 0);
  EXPECT_EQ(d->GetBackground(), 5);
  d->OpaqueText();
  d->SetColorIndex(14);
  d->MoveTo(10, 50);
  d->WriteString("W");
  const int bottom = 50 - d->CharBase();
  // Opaque text sets the whole cell: its 8 × 14 = 112 pixels are either 14 or 5.
  EXPECT_EQ(Count(14, 10, 17, bottom, bottom + 13) + Count(5, 10, 17, bottom, bottom + 13), 8 * 14);
  EXPECT_GT(Count(14, 10, 17, bottom, bottom + 13), 0);
  EXPECT_GT(Count(5, 10, 17, bottom, bottom + 13), 0);
  EXPECT_EQ(Count(5, 0, 199, 0, 99), Count(5, 10, 17, bottom, bottom + 13));

  d->TransparentText();
  d->MoveTo(30, 50);
  d->WriteString("W");
  EXPECT_EQ(Count(5, 30, 37, bottom, bottom + 13), 0);
}

TEST_F(Text, CarriageReturnAndLineFeedMoveThePosition) {
  d->MoveTo(100, 200);
  d->WriteChar('\r');
  EXPECT_EQ(d->GetX(), 0);
  d->WriteChar('\n');
  // A line feed goes down by CharHeight, 200 − 14, and y falls because it counts upward from the
  // bottom.
  EXPECT_EQ(d->GetY(), 186);
  EXPECT_EQ(Count(0, 0, 639, 0, 349), 640 * 350) << "nothing drawn";
}

TEST_F(Text, GotoXYCountsEightPixelColumnsAndCharHeightRowsFromTheTop) {
  // Columns and rows count from 1: column 69 starts at 68 × 8 = 544. Row 1 has its cell's bottom
  // at 350 − 14, and the position lies CharBase above that, on the baseline.
  d->GotoXY(69, 1);
  EXPECT_EQ(d->GetX(), 544);
  EXPECT_EQ(d->GetY(), 350 - 14 + d->CharBase());
  Handle w = NewWindow(100, 100, 200, 100);
  d->SetWind(w);
  // The same in the window's own coordinates: the cell of row 3 ends at 100 − 42 = 58, whatever
  // place the window has on the screen.
  d->GotoXY(2, 3);
  EXPECT_EQ(d->GetX(), 8);
  EXPECT_EQ(d->GetY(), 100 - 3 * 14 + d->CharBase());
}

TEST_F(Text, WriteStringRecordsOneTraceEventAtItsScreenPosition) {
  Handle w = NewWindow(100, 50, 200, 100);
  d->SetWind(w);
  // With the window at (100, 50) the event has to carry the screen position (110, 70).
  d->MoveTo(10, 20);
  d->SetColorIndex(11);
  d->WriteString("Да"_cp866);
  // WriteChar draws but records nothing; the last check finds the first and the last text event at
  // the same place.
  d->WriteChar('x');
  const std::string& trace = host->trace.Lines();
  EXPECT_NE(trace.find(R"("ev":"text","x":110,"y":70,"colour":11,"s":"Да")"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("\"ev\":\"text\""), trace.rfind("\"ev\":\"text\"")) << "one event";
}

// Loaded fonts

class Fonts : public DriverTest {
 protected:
  // A font 10 rows high, 2 below the baseline, every character 5 wide and
  // fully set.
  static Font Solid() {
    Font f;
    f.height = 10;
    f.base = 2;
    for (int c = 0; c < 256; ++c) {
      f.width[c] = 5;
      // 0xF8 has its five upper bits set, the leftmost pixels, which fills the width of 5; one
      // byte a row makes ten bytes.
      f.glyph[c].assign(10, 0xF8);
    }
    return f;
  }
};

TEST_F(Fonts, LoadedFontIsSelectedAndDisposed) {
  dir.Write("SOLID.FON", WriteFon(Solid()));
  Handle f = 0;
  Int16 result = -1;
  ASSERT_EQ(Op(273, [&](Driver& x) { x.LoadFont(f, "Solid.Fon", result); }), 0);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(Op(279, [&](Driver& x) { x.SetFont(f); }), 0);
  EXPECT_EQ(d->CharHeight(), 10);
  EXPECT_EQ(d->CharBase(), 2);
  EXPECT_EQ(d->CharWidth('Q'), 5);
  d->SetColorIndex(1);
  d->MoveTo(20, 20);
  d->WriteString("ab");
  EXPECT_EQ(d->GetX(), 30);
  EXPECT_EQ(Count(1, 0, 639, 0, 349), 2 * 5 * 10);
  // With base 2 the cells reach from 18 to 27, and two widths of 5 cover 20..29. Both counts being
  // 100 puts all the pixels there and none elsewhere.
  EXPECT_EQ(Count(1, 20, 29, 18, 27), 100);

  d->SetSystemFont();
  EXPECT_EQ(d->CharHeight(), 14);
  // Selected again so that the disposal hits the font in use.
  d->SetFont(f);
  ASSERT_EQ(Op(276, [&](Driver& x) { x.DisposeFont(f); }), 0);
  EXPECT_EQ(f, 0u);
  EXPECT_EQ(d->CharHeight(), 14) << "disposing the current font selects the system font";
}

TEST_F(Fonts, LoadFontFailuresGiveTheirResultAndCode) {
  Handle f = 9;
  Int16 result = 0;
  // Nothing has been copied into the data directory in this test, so the file is missing.
  EXPECT_EQ(Op(273, [&](Driver& x) { x.LoadFont(f, "VELTA.FON", result); }), 70);
  EXPECT_GT(result, 0);
  EXPECT_EQ(f, 0u);
  dir.Write("BAD.FON", std::string("no font at all"));
  EXPECT_EQ(Op(273, [&](Driver& x) { x.LoadFont(f, "BAD.FON", result); }), 71);
  EXPECT_GT(result, 0);
  dir.Write("SOLID.FON", WriteFon(Solid()));
  // The glyphs alone are 256 × 10 = 2560 bytes, so 64 can't hold them. The file is valid, which
  // lets the load reach the memory request; result is then below 0, as with pictures.
  ShrinkHeap(64);
  EXPECT_EQ(Op(273, [&](Driver& x) { x.LoadFont(f, "SOLID.FON", result); }), 72);
  EXPECT_LT(result, 0);
  EXPECT_EQ(f, 0u);
}

// A font file with a face per screen size: each face `height` rows high,
// every character `height` / 2 wide and fully set, so that the face in use
// shows in CharHeight and CharWidth.
Font SolidFace(int height) {
  Font f;
  f.height = height;
  f.base = 1;
  for (int c = 0; c < 256; ++c) {
    f.width[c] = static_cast<Byte>(height / 2);
    // The width is set first because the bytes a row takes depend on it. At height 14 a character
    // is 7 wide and the last bit of 0xFF lies outside it.
    f.glyph[c].assign(std::size_t(height) * f.RowBytes(static_cast<Byte>(c)), 0xFF);
  }
  return f;
}

class FaceChoice : public DriverTest {
 protected:
  // Switches to a two-colour screen of 640 × `lines`.
  void UseScreenOfLines(int lines) {
    // Each call overwrites the same descriptor, so a test can go through several screens in turn.
    dir.Write("MODE.COM", "VELTA VIDEO MODE 1\r\ntype 6\r\nwidth 640\r\nheight " + std::to_string(lines) +
                              "\r\ncolours 2\r\npalette 000000 FFFFFF\r\n");
    Word result = 1;
    // An ASSERT in a helper leaves only the helper; the calling test goes on after a failure here.
    ASSERT_EQ(Op(9, [&](Driver& x) { x.LoadPaint("MODE.COM", result); }), 0);
    ASSERT_EQ(d->ScreenHeight(), lines);
  }
  // Loads and selects `name`; returns the heap it took.
  std::size_t LoadAndSelect(const std::string& name, Handle& f) {
    // What is measured covers LoadFont and SetFont together, so the two files compare fairly only
    // when both are loaded through this method.
    const std::size_t before = host->heap.Used();
    Int16 result = -1;
    EXPECT_EQ(Op(273, [&](Driver& x) { x.LoadFont(f, name, result); }), 0);
    EXPECT_EQ(result, 0);
    d->SetFont(f);
    return host->heap.Used() - before;
  }
};

// Each screen takes the face with the greatest minLines it reaches, and the
// heap holds that face alone: as much as a file of that face only.
TEST_F(FaceChoice, LoadFontKeepsTheFaceOfTheScreenInForce) {
  // The first number of a face is its minLines. Every face has another height and width, so the
  // one in use can be recognised.
  const FontFace faces[] = {{0, SolidFace(8)}, {350, SolidFace(14)}, {480, SolidFace(16)}};
  dir.Write("FACES.FON", WriteFon(faces));
  struct Case {
    int lines;
    // An index into faces. The cases sit on both sides of each limit: 349 still takes the face
    // from 0, 350 the next one.
    int face;
  } const cases[] = {{200, 0}, {349, 0}, {350, 1}, {479, 1}, {480, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // The mode has to be loaded before the fonts, since LoadFont picks its face by the screen in
    // force at that moment.
    UseScreenOfLines(c.lines);
    const Font& expected = faces[c.face].font;
    dir.Write("ONE.FON", WriteFon(expected));
    Handle one = 0, several = 0;
    // The heap taken by a file with the expected face alone is the measure for the file with
    // three.
    const std::size_t alone = LoadAndSelect("ONE.FON", one);
    const std::size_t chosen = LoadAndSelect("FACES.FON", several);
    EXPECT_EQ(chosen, alone);
    EXPECT_EQ(d->CharHeight(), expected.height);
    EXPECT_EQ(d->CharWidth('W'), expected.width['W']);
    d->DisposeFont(one);
    d->DisposeFont(several);
  }
}

TEST_F(FaceChoice, ShippedTextFontIsEightRowsOn200LinesAndFourteenOn350) {
  std::filesystem::copy_file(std::string(VELTA_SOURCE_DATA_DIR) + "/VELTA.FON", dir.path() + "/VELTA.FON");
  for (auto [lines, height] : {std::pair{200, 8}, {350, 14}}) {
    SCOPED_TRACE(lines);
    UseScreenOfLines(lines);
    Handle f = 0;
    LoadAndSelect("VELTA.FON", f);
    EXPECT_EQ(d->CharHeight(), height);
    d->SetSystemFont();
    EXPECT_EQ(d->CharHeight(), height) << "the built-in font of the screen is as high";
    d->DisposeFont(f);
  }
}

// Keys

TEST_F(Text, WaitKeyEndsAtItsTimeLimitWithoutAKey) {
  const auto t0 = host->Now();
  // Starts at 99 so that the 0 must come from WaitKey, which reports it when the time runs out.
  Byte key = 99;
  EXPECT_EQ(Op(60, [&](Driver& x) { x.WaitKey(500, key); }), 0);
  EXPECT_EQ(key, 0);
  EXPECT_GE(host->Now() - t0, 500u);
  // The wait may overshoot its limit of 500, but by less than 100.
  EXPECT_LT(host->Now() - t0, 600u);
}

TEST_F(Text, WaitKeyConsumesTheKeyThatIsWaiting) {
  host->keys.PushChar('q');
  host->keys.PushChar('r');
  const auto t0 = host->Now();
  Byte key = 0;
  d->WaitKey(9000, key);
  EXPECT_EQ(key, 'q');
  // A key that is already waiting is taken without any time passing, even with a limit of 9000.
  EXPECT_EQ(host->Now(), t0);
  d->WaitKey(9000, key);
  EXPECT_EQ(key, 'r');
  // An extended key is a 0 followed by its scan code. WaitKey returns the 0, the same value as at
  // the time limit, and must take the scan code too, or that would be read as the next key.
  host->keys.PushExtended(0x3B);
  d->WaitKey(9000, key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(host->keys.Empty()) << "both bytes of an extended key";
}

// Editing in place

struct Key {
  // 0 marks an extended key; Queue then sends scan instead.
  Byte ch;
  Byte scan;  // for ch == 0
};
inline constexpr Key kEnter{0x0D, 0}, kEsc{0x1B, 0}, kTab{0x09, 0}, kBackspace{0x08, 0};
inline constexpr Key kLeft{0, 0x4B}, kRight{0, 0x4D}, kHome{0, 0x47}, kEnd{0, 0x4F}, kIns{0, 0x52},
    kDel{0, 0x53}, kUp{0, 0x48}, kPgDn{0, 0x51};
Key Ch(char c) { return Key{static_cast<Byte>(c), 0}; }

KeySet SetOf(std::initializer_list<Byte> codes) {
  KeySet s{};
  // One bit for each code: 0x0D is 13, so byte 1 and bit 5. An extended key goes in by its scan
  // code, as 0x48 for kUp.
  for (Byte c : codes) s[c / 8] |= static_cast<Byte>(1 << (c % 8));
  return s;
}
KeySet Everything() {
  KeySet s;
  s.fill(0xFF);
  return s;
}

class Edit : public DriverTest {
 protected:
  void Queue(const std::vector<Key>& keys) {
    for (const Key& k : keys) {
      if (k.ch != 0) {
        host->keys.PushChar(k.ch);
      } else {
        host->keys.PushExtended(k.scan);
      }
    }
  }
};

TEST_F(Edit, KeysEditTheTextUntilATerminator) {
  // The cursor starts at the end of the text. In the first row "abc" becomes "ab", "abX", "YabX"
  // and, as Del takes the a under the cursor, "YbX". In the third, X replaces a, the cursor skips
  // b, Y replaces c, and Z and W are appended. With every key in the set, Backspace and the arrows
  // still edit, and PgDn ends it.
  const struct {
    const char* what;
    std::string text;
    Int16 maxLength;
    KeySet terminators;
    std::vector<Key> keys;
    std::string expected;
    // Character and scan code of the key that ended the edit. Enter, Esc and Tab come with 0x1C,
    // 0x01 and 0x0F although Queue pushes their character alone; an extended key has 0 first.
    std::array<Byte, 2> lastKey;
  } cases[] = {
      {"delete, insert, home", "abc", 10, SetOf({0x0D}),
       {kBackspace, Ch('X'), kHome, Ch('Y'), kDel, kEnter}, "YbX", {0x0D, 0x1C}},
      {"never beyond the maximum length", "", 3, SetOf({0x1B}),
       {Ch('a'), Ch('b'), Ch('c'), Ch('d'), kEsc}, "abc", {0x1B, 0x01}},
      {"overwrite after Ins", "abc", 10, SetOf({0x09}),
       {kIns, kHome, Ch('X'), kRight, Ch('Y'), Ch('Z'), Ch('W'), kTab}, "XbYZW", {0x09, 0x0F}},
      {"keys outside the set are ignored", "abc", 10, SetOf({0x48}),
       {Ch('\x01'), kEnter, kPgDn, kUp}, "abc", {0x00, 0x48}},
      {"editing keys edit even when in the set", "ab", 10, Everything(),
       {kBackspace, kLeft, kLeft, Ch('x'), kEnd, Ch('y'), kPgDn}, "xay", {0x00, 0x51}},
      {"cursor stops at both ends", "ab", 10, SetOf({0x0D}),
       {kRight, Ch('1'), kHome, kLeft, Ch('0'), kEnter}, "0ab1", {0x0D, 0x1C}},
      {"a longer text is cut", "abcdef", 4, SetOf({0x0D}), {kEnter}, "abcd", {0x0D, 0x1C}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Keys left by a row that failed must not run into the next one.
    host->keys.Clear();
    Queue(c.keys);
    std::string text = c.text;
    // No row expects 0xEE, so an untouched byte shows.
    std::array<Byte, 2> last{0xEE, 0xEE};
    EXPECT_EQ(Op(354, [&](Driver& x) { x.EditRead(text, c.terminators, c.maxLength, last); }), 0);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(last, c.lastKey);
    // The terminator is the last key of each row, so the edit has to read all keys and stop
    // exactly there.
    EXPECT_TRUE(host->keys.Empty());
  }
}

TEST_F(Edit, MaximumLengthOutsideOneTo255Is180) {
  // The values just outside 1..255 and a negative one. No key is queued, so the refusal has to
  // come before any key is read.
  for (Int16 bad : {0, -1, 256}) {
    SCOPED_TRACE(bad);
    std::string text = "abc";
    std::array<Byte, 2> last{};
    EXPECT_EQ(Op(354, [&](Driver& x) { x.EditRead(text, SetOf({0x0D}), bad, last); }), 180);
    EXPECT_EQ(text, "abc");
  }
}

// What EditRead leaves on the screen is the final text written opaque, with
// no cursor, over the place of a longer text; the position, colour and
// paint mode are as before.
TEST_F(Edit, LeavesTheFinalTextOnTheScreenAndThePositionAtTheStart) {
  Handle w = NewWindow(0, 0, 400, 300);
  d->SetWind(w);
  d->SetBackground(kSolidPattern, 1);
  d->SetColorIndex(1);
  d->ClearViewPort();
  d->SetColorIndex(15);
  d->SetPaintMode(PaintMode::Xor);
  Queue({kBackspace, kBackspace, Ch('Z'), kEnter});
  std::string text = "abcd";
  std::array<Byte, 2> last{};
  d->MoveTo(40, 100);
  d->EditRead(text, SetOf({0x0D}), 20, last);
  ASSERT_EQ(text, "abZ");
  EXPECT_EQ(d->GetX(), 40);
  EXPECT_EQ(d->GetY(), 100);
  EXPECT_EQ(d->GetPaintMode(), PaintMode::Xor);

  d->SetPaintMode(PaintMode::Replace);
  d->OpaqueText();
  d->MoveTo(40, 200);
  d->WriteString("abZ");
  const int below = d->CharBase();
  for (int y = -below; y < 14 - below; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(Pixel(40 + x, 100 + y), Pixel(40 + x, 200 + y)) << x << "," << y;
  EXPECT_EQ(Count(15, 64, 71, 100 - below, 113 - below), 0) << "the fourth cell is background again";
}

}  // namespace
}  // namespace velta::driver::testing
