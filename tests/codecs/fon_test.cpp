/*
 * Checks the FON format by writing fonts with WriteFon and reading them back with ReadFon. A
 * single font is stored as version 1, a list of faces as version 2, where each face is preceded by
 * the screen height from which it applies. Round trips compare fields and bytes, the layout tests
 * pin down offsets, and the refusal tests damage one good file in many ways. The last tests cover
 * the choice of a face for a screen and the shipped font file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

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
    // The 13 widths repeat through the character codes: 0 has no pixels, 1 has one, 13 has none
    // again. They lie on both sides of byte boundaries and include the largest width allowed, 64.
    font.width[c] = static_cast<Byte>(widths[c % std::size(widths)]);
    // RowBytes depends on the width, so the width must be set first.
    font.glyph[c].resize(std::size_t(height) * font.RowBytes(static_cast<Byte>(c)));
    for (std::size_t i = 0; i < font.glyph[c].size(); ++i) font.glyph[c][i] = static_cast<Byte>(c * 7 + i * 13);
  }
  // The pattern also sets bits beyond the width. Writing clears them, so the font read back is one
  // that a later round trip can match byte for byte; value() throws if the file is refused.
  return ReadFon(WriteFon(font)).value().at(0).font;
}

void ExpectSameFont(const Font& a, const Font& b) {
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.base, b.base);
  EXPECT_EQ(a.width, b.width);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(a.glyph[c], b.glyph[c]) << "character " << c;
}

TEST(Fon, RoundTripKeepsEveryField) {
  // Heights 1 and 64 are the limits, and a base of 63 is the largest that is still below its
  // height.
  for (auto [height, base] : {std::pair{1, 0}, {14, 3}, {64, 63}}) {
    SCOPED_TRACE(height);
    const Font font = VariedFont(height, base);
    const auto file = WriteFon(font);
    std::string why;
    auto back = ReadFon(file, &why);
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(back->at(0).minLines, 0);
    ExpectSameFont(back->at(0).font, font);
    EXPECT_EQ(WriteFon(back->at(0).font), file);
  }
}

TEST(Fon, WriterClearsPaddingAndCompletesShortGlyphs) {
  Font font;
  // Two rows of three pixels need two bytes, but the glyph has one. FF keeps its top three bits
  // and becomes E0, and the absent row is written as 00.
  font.height = 2;
  font.width['A'] = 3;
  font.glyph['A'] = {0xFF};  // one row of three pixels and five stray bits
  auto back = ReadFon(WriteFon(font));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->at(0).font.glyph['A'], (std::vector<Byte>{0xE0, 0x00}));
}

TEST(Fon, LayoutIsAsDocumented) {
  Font font;
  font.height = 3;
  font.base = 1;
  font.width[1] = 9;
  font.glyph[1] = {0x80, 0x80, 0x00, 0x00, 0xFF, 0x80};
  const auto file = WriteFon(font);
  // Eight bytes of magic, then version, height and base, 256 widths, and the glyphs. Nine pixels
  // take two bytes a row, so three rows make 6; the other characters have width 0 and add nothing,
  // which leaves glyph 1 at the very end.
  ASSERT_EQ(file.size(), 8u + 3 + 256 + 6);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "VELTAFON");
  EXPECT_EQ(file[8], 1);
  EXPECT_EQ(file[9], 3);
  EXPECT_EQ(file[10], 1);
  EXPECT_EQ(file[11 + 1], 9);
  EXPECT_EQ(std::vector<Byte>(file.end() - 6, file.end()), font.glyph[1]);
}

// Two faces: 8 rows for small screens, 14 rows from 350 lines on.
FontFaces TwoFaces() { return {{0, VariedFont(8, 1)}, {350, VariedFont(14, 3)}}; }

// Takes off the magic and the version byte. What remains, from the height to the last glyph, is
// stored unchanged for each face in version 2.
std::size_t BodySize(const Font& font) { return WriteFon(font).size() - 9; }

TEST(Fon, TwoFacesRoundTripInVersion2) {
  const FontFaces faces = TwoFaces();
  const auto file = WriteFon(faces);
  std::string why;
  auto back = ReadFon(file, &why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back->at(i).minLines, faces[i].minLines);
    ExpectSameFont(back->at(i).font, faces[i].font);
  }
  EXPECT_EQ(WriteFon(*back), file);
}

TEST(Fon, Version2LayoutIsAsDocumented) {
  const FontFaces faces = TwoFaces();
  const auto file = WriteFon(faces);
  const auto first = WriteFon(faces[0].font), second = WriteFon(faces[1].font);
  ASSERT_EQ(file.size(), 8u + 1 + 1 + 2 + BodySize(faces[0].font) + 2 + BodySize(faces[1].font));
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "VELTAFON");
  EXPECT_EQ(file[8], 2);
  EXPECT_EQ(file[9], 2) << "number of faces";
  EXPECT_EQ(file[10], 0);
  EXPECT_EQ(file[11], 0);
  EXPECT_TRUE(std::equal(first.begin() + 9, first.end(), file.begin() + 12)) << "the version 1 body";
  // The first body starts at 12, after magic, version, face count and the two bytes of its
  // minLines. The second minLines follows that body, low byte first: 350 is stored as 94, 1.
  const std::size_t at = 12 + BodySize(faces[0].font);
  EXPECT_EQ(file[at], 350 & 0xFF);
  EXPECT_EQ(file[at + 1], 350 >> 8);
  // Comparing up to file.end() also proves that nothing follows the second body.
  EXPECT_TRUE(std::equal(second.begin() + 9, second.end(), file.begin() + at + 2, file.end()));
}

struct Change {
  const char* what;
  std::function<void(std::vector<Byte>&)> change;
};

void ExpectEachRefused(const std::vector<Byte>& good, std::initializer_list<Change> changes) {
  // The undamaged file must be accepted first; otherwise a refusal below would say nothing about
  // the change that was made.
  ASSERT_TRUE(ReadFon(good));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Every change works on a fresh copy, so the damages do not add up.
    std::vector<Byte> file = good;
    c.change(file);
    std::string why;
    EXPECT_FALSE(ReadFon(file, &why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(Fon, InvalidVersion1FilesAreRefused) {
  // Offset 267 is the first glyph byte. Character 0 has width 0 and no bytes, so this one belongs
  // to character 1, where only bit 0x80 is a pixel and 0x01 is padding. Raising that character's
  // width from 1 to 9 asks for two bytes in each of its 10 rows, ten more than the file has.
  const std::size_t glyphs = 11 + 256;
  ExpectEachRefused(WriteFon(VariedFont(10, 2)),
                    {
                        {"empty", [](auto& f) { f.clear(); }},
                        {"magic only", [](auto& f) { f.resize(8); }},
                        {"widths cut", [](auto& f) { f.resize(100); }},
                        {"bad magic", [](auto& f) { f[3] = 'X'; }},
                        {"version 0", [](auto& f) { f[8] = 0; }},
                        {"version 2", [](auto& f) { f[8] = 2; }},
                        {"version 3", [](auto& f) { f[8] = 3; }},
                        {"height 0", [](auto& f) { f[9] = 0; f[10] = 0; }},
                        {"height 65", [](auto& f) { f[9] = 65; }},
                        {"base equal to height", [](auto& f) { f[10] = f[9]; }},
                        {"width 65", [](auto& f) { f[11 + 'a'] = 65; }},
                        {"width changed", [](auto& f) { f[11 + 1] = 9; }},
                        {"one byte short", [](auto& f) { f.pop_back(); }},
                        {"one byte long", [](auto& f) { f.push_back(0); }},
                        // character 1: one pixel wide
                        {"padding bit set", [glyphs](auto& f) { f[glyphs] |= 0x01; }},
                    });
}

TEST(Fon, InvalidVersion2FilesAreRefused) {
  const FontFaces faces = TwoFaces();
  // The offsets follow from the first face's size. The first face must start at 0 lines and the
  // second must ask for more than the first, so writing 0 into both bytes here makes the file
  // invalid.
  const std::size_t second = 12 + BodySize(faces[0].font);  // the second face's minLines
  // Skips minLines, height with base, and the widths. As in version 1, the first glyph byte is
  // that of the one-pixel character 1.
  const std::size_t secondGlyphs = second + 2 + 2 + 256;
  ExpectEachRefused(
      WriteFon(faces),
      {
          {"no face count", [](auto& f) { f.resize(9); }},
          {"no faces", [](auto& f) { f[9] = 0; }},
          {"nine faces", [](auto& f) { f[9] = 9; }},
          {"more faces counted than present", [](auto& f) { f[9] = 3; }},
          {"fewer faces counted than present", [](auto& f) { f[9] = 1; }},
          {"minLines cut", [](auto& f) { f.resize(11); }},
          {"first face not for 0 lines", [](auto& f) { f[10] = 1; }},
          {"first face for 256 lines", [](auto& f) { f[11] = 1; }},
          {"second face for the same lines", [second](auto& f) { f[second] = 0, f[second + 1] = 0; }},
          {"second face's minLines cut", [second](auto& f) { f.resize(second + 1); }},
          {"second face's widths cut", [second](auto& f) { f.resize(second + 2 + 100); }},
          {"second face's height 0", [second](auto& f) { f[second + 2] = 0; }},
          {"second face's base equal to height", [second](auto& f) { f[second + 3] = f[second + 2]; }},
          {"second face's width changed", [second](auto& f) { f[second + 4 + 1] = 9; }},
          {"padding bit in the second face", [secondGlyphs](auto& f) { f[secondGlyphs] |= 0x01; }},
          {"one byte short", [](auto& f) { f.pop_back(); }},
          {"one byte long", [](auto& f) { f.push_back(0); }},
      });
}

// The face for a screen is the one with the greatest minLines it reaches.
TEST(Fon, FaceForScreenTakesTheLastFaceTheScreenReaches) {
  const FontFaces faces = {{0, VariedFont(6, 1)}, {200, VariedFont(8, 1)}, {350, VariedFont(14, 3)}};
  // The pairs stand on both sides of each limit: 199 lines still take the 6-row face, 200 take the
  // 8-row one, and 350 the 14-row one. A screen of 0 lines finds a face because the first one
  // starts at 0.
  for (auto [lines, height] : {std::pair{0, 6}, {199, 6}, {200, 8}, {349, 8}, {350, 14}, {1024, 14}}) {
    SCOPED_TRACE(lines);
    EXPECT_EQ(FaceForScreen(faces, lines).height, height);
  }
}

TEST(Fon, ShippedTextFontHoldsTheBuiltInFontsForTheirScreens) {
  auto file = test::ReadBytes(test::DataPath("VELTA.FON"));
  ASSERT_TRUE(file);
  std::string why;
  auto faces = ReadFon(*file, &why);
  ASSERT_TRUE(faces) << why;
  // The shipped file and the compiled-in fonts must change together: a glyph edited in only one of
  // them fails the comparisons below.
  ASSERT_EQ(faces->size(), 2u);
  EXPECT_EQ(faces->at(0).minLines, 0);
  ExpectSameFont(faces->at(0).font, BuiltInFont8x8());
  EXPECT_EQ(faces->at(1).minLines, kLargeFontMinLines);
  ExpectSameFont(faces->at(1).font, BuiltInFont8x14());
}

}  // namespace
}  // namespace velta::driver
