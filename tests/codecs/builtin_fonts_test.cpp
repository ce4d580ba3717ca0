/*
 * Checks the two fonts compiled into the driver: cell size, baseline, a few glyphs that matter on
 * screen, and equality with the console fonts they must match. The same parameterised tests run
 * once for each font, with the expected numbers taken from a BuiltIn record. The comparison reads
 * a PSF file from the system through ReadPsf and is skipped where that file is absent; a last test
 * feeds ReadPsf broken files.
 */
#include <gtest/gtest.h>

#include "driver/font.h"
#include "platform/codepage.h"
#include "tests/codecs/codec_files.h"
#include "tools/fontconv/psf.h"

namespace velta::driver {
namespace {

using namespace velta::literals;

constexpr const char* kConsoleFonts = "/usr/share/console-cyrillic/";

// The lowest `base` rows lie below the baseline: rows 11 to 13 of the 8×14 font, and row 7 alone
// of the 8×8 font.
bool InkBelowBaseline(const Font& font, Byte ch) {
  for (int row = font.height - font.base; row < font.height; ++row)
    for (int x = 0; x < font.width[ch]; ++x)
      if (font.Pixel(ch, x, row)) return true;
  return false;
}

// A glyph with no bytes at all counts as blank too.
bool Blank(const Font& font, Byte ch) {
  for (Byte b : font.glyph[ch])
    if (b != 0) return false;
  return true;
}

struct BuiltIn {
  const char* name;
  const Font& (*font)();
  int height;
  int base;
  const char* psf;
};

class BuiltInFont : public testing::TestWithParam<BuiltIn> {};

TEST_P(BuiltInFont, CellAndWidths) {
  const Font& font = GetParam().font();
  EXPECT_EQ(font.height, GetParam().height);
  EXPECT_EQ(font.base, GetParam().base);
  for (int c = 0; c < 256; ++c) {
    ASSERT_EQ(font.width[c], 8) << c;
    // At 8 pixels a row is exactly one byte, so a glyph has as many bytes as the font has rows.
    ASSERT_EQ(font.glyph[c].size(), std::size_t(font.height)) << c;
  }
}

TEST_P(BuiltInFont, DescendersHangBelowTheBaseline) {
  const Font& font = GetParam().font();
  for (char c : "gpq"_cp866) EXPECT_TRUE(InkBelowBaseline(font, static_cast<Byte>(c))) << c;
  // Code page 866 bytes from 0x80 up can be negative as char, so they are cast to Byte before they
  // index the font or are printed.
  for (char c : "ру"_cp866) EXPECT_TRUE(InkBelowBaseline(font, static_cast<Byte>(c))) << int(Byte(c));
  for (char c : "xHМа"_cp866) EXPECT_FALSE(InkBelowBaseline(font, static_cast<Byte>(c))) << int(Byte(c));
}

TEST_P(BuiltInFont, EnterKeyGlyphsAreDrawn) {
  const Font& font = GetParam().font();
  const std::string_view enter = "◄─┘"_cp866;
  for (char c : enter) EXPECT_FALSE(Blank(font, static_cast<Byte>(c))) << int(Byte(c));
  // The left and right arrowheads must not share one drawing.
  EXPECT_NE(font.glyph[0x11], font.glyph[0x10]);
}

// The include must hold exactly the console font, so every byte keeps its own glyph.
TEST_P(BuiltInFont, MatchesTheConsoleFont) {
  auto file = test::ReadBytes(std::string(kConsoleFonts) + GetParam().psf);
  if (!file) GTEST_SKIP() << "console-cyrillic not installed";
  std::string why;
  auto psf = fontconv::ReadPsf(*file, &why);
  ASSERT_TRUE(psf) << why;
  EXPECT_EQ(psf->base, GetParam().base);
  const Font& font = GetParam().font();
  for (int c = 0; c < 256; ++c) EXPECT_EQ(font.glyph[c], psf->glyph[c]) << c;
}

INSTANTIATE_TEST_SUITE_P(Driver, BuiltInFont,
                         testing::Values(BuiltIn{"8x14", BuiltInFont8x14, 14, 3, "866_8x14.psf"},
                                         BuiltIn{"8x8", BuiltInFont8x8, 8, 1, "866_8x8.psf"}),
                         [](const auto& info) { return std::string("Font") + info.param.name; });

TEST(Psf, RefusesOtherFiles) {
  // A header of this format takes four bytes, the last being the glyph height. The list holds cut
  // headers, wrong leading bytes, a height of 0, and a header promising 8-byte glyphs with only
  // three bytes after it.
  const std::vector<std::vector<Byte>> bad = {
      {},
      {0x36, 0x04, 0x00},
      {0x36, 0x05, 0x00, 0x08},
      {0x72, 0xB5, 0x4A, 0x86},
      {0x36, 0x04, 0x00, 0x00},
      std::vector<Byte>{0x36, 0x04, 0x00, 0x08, 1, 2, 3},
  };
  for (const auto& file : bad) EXPECT_FALSE(fontconv::ReadPsf(file)) << file.size();
}

}  // namespace
}  // namespace velta::driver
