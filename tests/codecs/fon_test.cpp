#include <gtest/gtest.h>

#include <functional>

#include "driver/font.h"
#include "tests/codecs/codec_files.h"

namespace velta::driver {
namespace {

// A font with every kind of width, glyphs made of a byte pattern with the
// bits beyond each width cleared.
Font VariedFont(int height, int base) {
  Font font;
  font.height = height;
  font.base = base;
  const int widths[] = {0, 1, 5, 7, 8, 9, 15, 16, 17, 31, 33, 63, 64};
  for (int c = 0; c < 256; ++c) {
    font.width[c] = static_cast<Byte>(widths[c % std::size(widths)]);
    font.glyph[c].resize(std::size_t(height) * font.RowBytes(static_cast<Byte>(c)));
    for (std::size_t i = 0; i < font.glyph[c].size(); ++i) font.glyph[c][i] = static_cast<Byte>(c * 7 + i * 13);
  }
  return ReadFon(WriteFon(font)).value();
}

void ExpectSameFont(const Font& a, const Font& b) {
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.base, b.base);
  EXPECT_EQ(a.width, b.width);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(a.glyph[c], b.glyph[c]) << "character " << c;
}

TEST(Fon, RoundTripKeepsEveryField) {
  for (auto [height, base] : {std::pair{1, 0}, {14, 3}, {64, 63}}) {
    SCOPED_TRACE(height);
    const Font font = VariedFont(height, base);
    const auto file = WriteFon(font);
    std::string why;
    auto back = ReadFon(file, &why);
    ASSERT_TRUE(back) << why;
    ExpectSameFont(*back, font);
    EXPECT_EQ(WriteFon(*back), file);
  }
}

TEST(Fon, WriterClearsPaddingAndCompletesShortGlyphs) {
  Font font;
  font.height = 2;
  font.width['A'] = 3;
  font.glyph['A'] = {0xFF};  // one row of three pixels and five stray bits
  auto back = ReadFon(WriteFon(font));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->glyph['A'], (std::vector<Byte>{0xE0, 0x00}));
}

TEST(Fon, LayoutIsAsDocumented) {
  Font font;
  font.height = 3;
  font.base = 1;
  font.width[1] = 9;
  font.glyph[1] = {0x80, 0x80, 0x00, 0x00, 0xFF, 0x80};
  const auto file = WriteFon(font);
  ASSERT_EQ(file.size(), 8u + 3 + 256 + 6);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "VELTAFON");
  EXPECT_EQ(file[8], 1);
  EXPECT_EQ(file[9], 3);
  EXPECT_EQ(file[10], 1);
  EXPECT_EQ(file[11 + 1], 9);
  EXPECT_EQ(std::vector<Byte>(file.end() - 6, file.end()), font.glyph[1]);
}

TEST(Fon, InvalidFilesAreRefused) {
  const auto good = WriteFon(VariedFont(10, 2));
  ASSERT_TRUE(ReadFon(good));
  const std::size_t glyphs = 11 + 256;
  struct Case {
    const char* what;
    std::function<void(std::vector<Byte>&)> change;
  } const cases[] = {
      {"empty", [](auto& f) { f.clear(); }},
      {"magic only", [](auto& f) { f.resize(8); }},
      {"widths cut", [](auto& f) { f.resize(100); }},
      {"bad magic", [](auto& f) { f[3] = 'X'; }},
      {"version 0", [](auto& f) { f[8] = 0; }},
      {"version 2", [](auto& f) { f[8] = 2; }},
      {"height 0", [](auto& f) { f[9] = 0; f[10] = 0; }},
      {"height 65", [](auto& f) { f[9] = 65; }},
      {"base equal to height", [](auto& f) { f[10] = f[9]; }},
      {"width 65", [](auto& f) { f[11 + 'a'] = 65; }},
      {"width changed", [](auto& f) { f[11 + 1] = 9; }},
      {"one byte short", [](auto& f) { f.pop_back(); }},
      {"one byte long", [](auto& f) { f.push_back(0); }},
      {"padding bit set", [glyphs](auto& f) { f[glyphs] |= 0x01; }},  // character 1: one pixel wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Byte> file = good;
    c.change(file);
    std::string why;
    EXPECT_FALSE(ReadFon(file, &why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(Fon, ShippedFontIsTheBuiltInLargeFont) {
  auto file = test::ReadBytes(test::DataPath("VELTA.FON"));
  ASSERT_TRUE(file);
  std::string why;
  auto font = ReadFon(*file, &why);
  ASSERT_TRUE(font) << why;
  ExpectSameFont(*font, BuiltInFont8x14());
}

}  // namespace
}  // namespace velta::driver
