/*
 * Checks that ReadBdf turns BDF text into a driver font indexed by code page 866 bytes, and that
 * it refuses damaged text with a reason. One group of tests reads a real font from the fixtures,
 * the other builds tiny fonts in memory from a few lines of text. Glyphs are compared as rows of
 * '#' and '.', so a failure shows the picture itself.
 */
#include <gtest/gtest.h>

#include "tests/codecs/codec_files.h"
#include "tools/fontconv/bdf.h"

namespace velta::fontconv {
namespace {

// Gives no font both when the file cannot be read and when ReadBdf refuses it. The view passed on
// points into `file`, which lives until the function returns.
std::optional<driver::Font> ReadFixture() {
  auto file = test::ReadBytes(test::FixturePath("bdf/dejavu-sans-12.bdf"));
  if (!file) return std::nullopt;
  return ReadBdf(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}

// Rows of a one-byte-wide glyph as text, '#' for ink.
std::vector<std::string> Picture(const driver::Font& font, Byte ch) {
  std::vector<std::string> rows;
  for (int row = 0; row < font.height; ++row) {
    std::string line;
    for (int x = 0; x < font.width[ch]; ++x) line += font.Pixel(ch, x, row) ? '#' : '.';
    rows.push_back(line);
  }
  return rows;
}

TEST(Bdf, OutlineFontOutputMapsToCodePage866) {
  auto font = ReadFixture();
  ASSERT_TRUE(font);
  // FONT_ASCENT 11 and FONT_DESCENT 2, but "p" and "j" reach 3 rows down.
  EXPECT_EQ(font->height, 14);
  // The cell keeps the 11 rows above the baseline and grows below it from 2 rows to 3, which makes
  // 14. Characters the fixture lacks, such as 'C' and 0x82, have width 0 and an empty glyph.
  EXPECT_EQ(font->base, 3);
  struct Width {
    Byte ch;
    int width;
  } const widths[] = {{'A', 8}, {'B', 8}, {'j', 3}, {'p', 8}, {'x', 7}, {0x80, 8}, {0x81, 8}, {0xE0, 8},
                      {0x11, 9}, {'C', 0}, {0x82, 0}, {0, 0}};
  for (const Width& w : widths) EXPECT_EQ(font->width[w.ch], w.width) << int(w.ch);
  EXPECT_TRUE(font->glyph['C'].empty());
}

TEST(Bdf, GlyphsSitOnTheBaseline) {
  auto font = ReadFixture();
  ASSERT_TRUE(font);
  // With height 14 and base 3 the baseline runs under row 10, where the last ink of "B" must be.
  // "p" goes on to row 13, the lowest of the cell.
  const std::vector<std::string> b = {
      "........", "........", ".#####..", ".#....#.", ".#....#.", ".#....#.", ".#####..",
      ".#....#.", ".#....#.", ".#....#.", ".#####..", "........", "........", "........",
  };
  EXPECT_EQ(Picture(*font, 'B'), b);
  const std::vector<std::string> p = Picture(*font, 'p');
  EXPECT_EQ(p[4], ".#.###..");
  EXPECT_EQ(p[13], ".#......");
  EXPECT_EQ(Picture(*font, 0x80), Picture(*font, 'A')) << "Cyrillic A is drawn as Latin A in this font";
}

// Both arguments must end with a line feed or be empty, because the next keyword follows them
// directly.
std::string Bdf(const std::string& properties, const std::string& glyph) {
  return "STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\n" + properties +
         "ENDPROPERTIES\nCHARS 1\n" + glyph + "ENDFONT\n";
}

const std::string kMetrics = "FONT_ASCENT 6\nFONT_DESCENT 2\n";
// Two rows of four pixels: F0 is "####" and 90 is "#..#". The advance of 5 adds one blank column
// on the right.
const std::string kGlyph = "STARTCHAR A\nENCODING 65\nDWIDTH 5 0\nBBX 4 2 0 0\nBITMAP\nF0\n90\nENDCHAR\n";

TEST(Bdf, SmallFontWithWindowsLineEnds) {
  std::string text = Bdf(kMetrics, kGlyph);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  auto font = ReadBdf(crlf);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->height, 8);
  EXPECT_EQ(font->base, 2);
  // Ascent 6 puts the baseline under row 5, so a box of two rows at offset 0 fills rows 4 and 5,
  // and the two descent rows stay blank.
  EXPECT_EQ(Picture(*font, 'A'), (std::vector<std::string>{".....", ".....", ".....", ".....", "####.",
                                                           "#..#.", ".....", "....."}));
}

TEST(Bdf, BrokenFilesAreRefused) {
  struct Case {
    const char* what;
    std::string text;
  } const cases[] = {
      {"empty", ""},
      {"not BDF", "STARTFNT 2.1\n"},
      {"no ascent", Bdf("FONT_DESCENT 2\n", kGlyph)},
      {"no descent", Bdf("FONT_ASCENT 6\n", kGlyph)},
      {"cell of 70 rows", Bdf("FONT_ASCENT 60\nFONT_DESCENT 10\n", kGlyph)},
      {"no ascent above baseline", Bdf("FONT_ASCENT 0\nFONT_DESCENT 0\n", "")},
      {"no ENDFONT", "STARTFONT 2.1\n" + kMetrics},
      {"no ENDCHAR", Bdf(kMetrics, "STARTCHAR A\nENCODING 65\nDWIDTH 5 0\nBBX 4 2 0 0\nBITMAP\nF0\n90\n")},
      {"no BBX", Bdf(kMetrics, "STARTCHAR A\nENCODING 65\nDWIDTH 5 0\nENDCHAR\n")},
      {"bad BBX", Bdf(kMetrics, "STARTCHAR A\nENCODING 65\nBBX 4 x 0 0\nENDCHAR\n")},
      {"huge BBX", Bdf(kMetrics, "STARTCHAR A\nENCODING 65\nBBX 4 99999 0 0\nENDCHAR\n")},
      {"bad hex", Bdf(kMetrics, "STARTCHAR A\nENCODING 65\nBBX 4 2 0 0\nBITMAP\nG0\n90\nENDCHAR\n")},
      {"short bitmap", Bdf(kMetrics, "STARTCHAR A\nENCODING 65\nBBX 4 2 0 0\nBITMAP\nF0\n")},
      {"width 65", Bdf(kMetrics, "STARTCHAR A\nENCODING 65\nDWIDTH 65 0\nBBX 4 2 0 0\nBITMAP\nF0\n90\nENDCHAR\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop, so a reason left by one case cannot satisfy the check of the next.
    std::string why;
    EXPECT_FALSE(ReadBdf(c.text, &why));
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace velta::fontconv
