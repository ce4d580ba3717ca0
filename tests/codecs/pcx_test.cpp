/*
 * Tests the PCX reader and the two writers from several sides. Fixtures made by netpbm are
 * compared with their PNM sources, random pictures go through WritePcx16 or WritePcx2 and back
 * through ReadPcx, and pcxtoppm reads written files when it is installed. Hand-made files, put
 * together from Header and Concat, pin down runs, palette defaults and uncompressed data. The last
 * test damages a good file in one way after another and expects ReadPcx to refuse it and give a
 * reason.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include <unistd.h>

#include "driver/picture.h"
#include "tests/codecs/codec_files.h"

namespace velta::driver {
namespace {

using test::FixturePath;
using test::ReadBytes;
using test::ReadPnm;

// The colour of every pixel of a read image.
std::vector<std::uint32_t> Colours(const Image& image) {
  // Comparing colours instead of indices leaves a file free to order its palette as it likes.
  std::vector<std::uint32_t> out;
  for (Byte p : image.pixels) out.push_back(image.palette[p]);
  return out;
}

// Pixels come in blocks of 40: even blocks are noise and odd blocks hold one value, the block
// number modulo limit. With limit 16, pixels 40 to 79 are all 1. Pictures of 40 pixels or fewer
// are therefore pure noise. The fixed seed gives the same pixels on every run, so a failure can be
// repeated.
std::vector<Byte> RandomPixels(int width, int height, int limit, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Byte> pixels(std::size_t(width) * height);
  // Long runs as well as noise, so both encodings of the writer are used.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (i / 40) % 2 ? static_cast<Byte>((i / 40) % limit) : static_cast<Byte>(random() % limit);
  return pixels;
}

// The number in colours is what ReadPcx must report, which follows the file's layout and not the
// colours in use: the four-colour files give 16, and sixteen-8bit.pcx gives 256.
struct NetpbmCase {
  const char* pcx;
  const char* source;
  int colours;
};

class NetpbmFixture : public testing::TestWithParam<NetpbmCase> {};

TEST_P(NetpbmFixture, ReadsThePixelsOfItsSource) {
  const NetpbmCase& c = GetParam();
  auto pcx = ReadBytes(FixturePath(std::string("pcx/") + c.pcx));
  auto source = ReadBytes(FixturePath(std::string("pcx/") + c.source));
  ASSERT_TRUE(pcx && source);
  auto expected = ReadPnm(*source);
  ASSERT_TRUE(expected);
  std::string why;
  // The reason is passed on to the assertion, so a refused fixture says why.
  auto image = ReadPcx(*pcx, &why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(image->width, expected->width);
  EXPECT_EQ(image->height, expected->height);
  EXPECT_EQ(image->colours, c.colours);
  EXPECT_EQ(Colours(*image), expected->pixels);
}

INSTANTIATE_TEST_SUITE_P(Netpbm, NetpbmFixture,
                         testing::Values(NetpbmCase{"sixteen-planes.pcx", "sixteen.ppm", 16},
                                         NetpbmCase{"sixteen-packed.pcx", "sixteen.ppm", 16},
                                         NetpbmCase{"sixteen-8bit.pcx", "sixteen.ppm", 256},
                                         NetpbmCase{"four-planes.pcx", "four.ppm", 16},
                                         NetpbmCase{"four-packed.pcx", "four.ppm", 16},
                                         NetpbmCase{"twocolour.pcx", "twocolour.ppm", 2},
                                         NetpbmCase{"blackwhite.pcx", "blackwhite.pbm", 2},
                                         NetpbmCase{"gradient.pcx", "gradient.ppm", 256}));

// Colours unlike the EGA ones, so a reader that fell back to its default palette would be noticed.
// The sums stay within 24 bits: entry 1 is 1F2031, and the largest, entry 14, is FFC2A2.
std::array<std::uint32_t, 16> OddPalette() {
  std::array<std::uint32_t, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[i] = 0x102030u * i + 0x0F0001u * (i % 3);
  return palette;
}

struct Size {
  int width;
  int height;
};
// Widths on both sides of a byte boundary test the padding. At one bit per pixel, width 17 needs 3
// bytes, which become 4 because a line must have an even number; width 16 needs exactly 2.
const Size kSizes[] = {{1, 1}, {7, 3}, {8, 2}, {13, 5}, {16, 4}, {17, 3}, {33, 9}, {640, 3}};

TEST(PcxRoundTrip, SixteenColoursKeepPixelsAndPalette) {
  const auto palette = OddPalette();
  for (Size s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    // The limit of 256 is deliberate: values above 15 must be cut to their low four bits, so 0x23
    // comes back as 3.
    const auto pixels = RandomPixels(s.width, s.height, 256, s.width * 31 + s.height);
    const auto file = WritePcx16(s.width, s.height, pixels, palette);
    // The header bytes are indexed below, so a shorter file has to stop the test here.
    ASSERT_GE(file.size(), 128u);
    EXPECT_EQ(file[1], 5);
    EXPECT_EQ(file[65], 4);
    EXPECT_EQ((file[66] | file[67] << 8) % 2, 0) << "bytes per line must be even";
    auto image = ReadPcx(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, s.width);
    EXPECT_EQ(image->height, s.height);
    EXPECT_EQ(image->colours, 16);
    ASSERT_EQ(image->pixels.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(image->pixels[i], pixels[i] % 16) << i;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(image->palette[i], palette[i]);
  }
}

TEST(PcxRoundTrip, TwoColoursSetEveryNonZeroPixel) {
  for (Size s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    // Values run from 0 to 2. A writer that kept only the lowest bit would turn 2 into 0, where 1
    // is expected.
    const auto pixels = RandomPixels(s.width, s.height, 3, s.width + s.height);
    auto image = ReadPcx(WritePcx2(s.width, s.height, pixels));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->colours, 2);
    EXPECT_EQ(image->palette[0], 0x000000u);
    EXPECT_EQ(image->palette[1], 0xFFFFFFu);
    ASSERT_EQ(image->pixels.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(image->pixels[i], pixels[i] != 0 ? 1 : 0) << i;
  }
}

// netpbm's pcxtoppm reads what the writers make.
TEST(PcxRoundTrip, NetpbmReadsWrittenFiles) {
  if (!test::OnPath("pcxtoppm")) GTEST_SKIP() << "pcxtoppm not on PATH";
  // The process id in the name keeps test runs at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("velta-pcx-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // 37 is no multiple of 8, so each line ends in padding bits that the other program must drop as
  // well.
  const int w = 37, h = 11;
  const auto pixels = RandomPixels(w, h, 16, 7);
  // The function colour gives the colour that pcxtoppm should produce for a pixel value given to
  // the writer. It indexes kEgaPalette directly, which is why the pixels above are limited to 16
  // values.
  struct Written {
    const char* name;
    std::vector<Byte> file;
    std::function<std::uint32_t(Byte)> colour;
  } written[] = {
      {"sixteen", WritePcx16(w, h, pixels, kEgaPalette), [](Byte p) { return kEgaPalette[p]; }},
      {"two", WritePcx2(w, h, pixels), [](Byte p) { return p ? 0xFFFFFFu : 0u; }},
  };
  for (const Written& f : written) {
    SCOPED_TRACE(f.name);
    const auto pcx = dir / (std::string(f.name) + ".pcx");
    const auto ppm = dir / (std::string(f.name) + ".ppm");
    ASSERT_TRUE(test::WriteBytes(pcx, f.file));
    const std::string command = "pcxtoppm '" + pcx.string() + "' > '" + ppm.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto bytes = ReadBytes(ppm);
    ASSERT_TRUE(bytes);
    auto image = ReadPnm(*bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, w);
    ASSERT_EQ(image->height, h);
    for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(image->pixels[i], f.colour(pixels[i])) << i;
  }
  // A failed ASSERT in the loop returns before this line, and the files then stay in the folder.
  std::filesystem::remove_all(dir);
}

// A header for hand-made files: PCX version 5, RLE.
std::vector<Byte> Header(int width, int height, int bitsPerPixel, int planes, int bytesPerLine) {
  std::vector<Byte> h(128, 0);
  h[0] = 0x0A;
  h[1] = 5;
  h[2] = 1;
  h[3] = static_cast<Byte>(bitsPerPixel);
  h[8] = static_cast<Byte>((width - 1) & 0xFF);
  h[9] = static_cast<Byte>((width - 1) >> 8);
  h[10] = static_cast<Byte>((height - 1) & 0xFF);
  h[11] = static_cast<Byte>((height - 1) >> 8);
  h[65] = static_cast<Byte>(planes);
  h[66] = static_cast<Byte>(bytesPerLine & 0xFF);
  h[67] = static_cast<Byte>(bytesPerLine >> 8);
  return h;
}

// Takes the first part by value, so a caller's header can be used again.
std::vector<Byte> Concat(std::vector<Byte> a, const std::vector<Byte>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PcxRead, RunsCrossPlanesAndLinesAndPaddingIsDropped) {
  // 10 × 2 pixels, 4 planes of 3 bytes (one more than needed): one run of
  // 0xFF covers line 0's planes 0 and 1 and plane 2's first byte.
  const std::vector<Byte> data = {0xC7, 0xFF, 0x00, 0x00,  // plane 2 rest
                                  0x00, 0x00, 0x00,        // plane 3
                                  0xCC, 0x80};             // line 1: all planes 80h
  // A line is 4 planes of 3 bytes, 12 in all. C7 is a run of 7 and CC a run of 12, so the second
  // line is a single run. The third byte of each plane would be pixels 16 to 23, which lie beyond
  // the width and must vanish.
  auto header = Header(10, 2, 1, 4, 3);
  auto image = ReadPcx(Concat(header, data));
  ASSERT_TRUE(image);
  // Line 0: pixels 0..7 have planes 0, 1, 2 set, pixels 8..9 planes 0, 1.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(image->pixels[x], 7) << x;
  EXPECT_EQ(image->pixels[8], 3);
  EXPECT_EQ(image->pixels[9], 3);
  // Line 1: only pixel 0 and pixel 8 (bit 7 of each plane's second byte).
  for (int x = 0; x < 10; ++x) EXPECT_EQ(image->pixels[10 + x], x == 0 || x == 8 ? 15 : 0) << x;
}

TEST(PcxRead, MissingPalettesFallBackToTheDefaults) {
  // One bit with both header entries black: black and white.
  auto mono = ReadPcx(Concat(Header(8, 1, 1, 1, 2), {0xC2, 0xF0}));
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->palette[0], 0x000000u);
  EXPECT_EQ(mono->palette[1], 0xFFFFFFu);
  // F0 is 11110000 with the leftmost pixel in the highest bit, so pixels 0 to 3 are set and 4 to 7
  // are not.
  EXPECT_EQ(mono->pixels[0], 1);
  EXPECT_EQ(mono->pixels[7], 0);

  // Version 3 carries no palette: the EGA colours, whatever the header says.
  auto header = Header(8, 1, 1, 4, 2);
  header[1] = 3;
  // A palette byte other than zero makes sure that the version decides here, and not the rule for
  // an all-zero palette tested below.
  header[16] = 0x12;
  auto ega = ReadPcx(Concat(header, {0xC8, 0x00}));
  ASSERT_TRUE(ega);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ega->palette[i], kEgaPalette[i]) << i;

  // A 16-colour header palette of all zeros reads as the EGA colours.
  auto zeros = ReadPcx(Concat(Header(8, 1, 1, 4, 2), {0xC8, 0x00}));
  ASSERT_TRUE(zeros);
  EXPECT_EQ(zeros->palette[15], 0xFFFFFFu);
}

TEST(PcxRead, UncompressedData) {
  auto header = Header(4, 2, 8, 1, 4);
  header[2] = 0;
  // C1 and C2 would be run counts in encoded data; with encoding 0 they must come through as plain
  // pixels.
  std::vector<Byte> data = {0xC1, 0xC2, 3, 4, 5, 6, 7, 8};
  // The marker byte 0C and 256 entries of three bytes make 769. Entry C2 thus starts at 1 + C2h *
  // 3, and the byte set there is its red part.
  std::vector<Byte> palette(769, 0);
  palette[0] = 0x0C;
  palette[1 + 0xC2 * 3] = 0xAB;
  auto image = ReadPcx(Concat(Concat(header, data), palette));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, (std::vector<Byte>{0xC1, 0xC2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(image->palette[0xC2], 0xAB0000u);
}

using Mutation = std::function<void(std::vector<Byte>&)>;

// One kind of damage: change is applied to a fresh copy of the file that base selects.
struct Mutilated {
  const char* what;
  const char* base;  // "16", "256"
  Mutation change;
};

// Low byte first, as in the header. The file must reach at least to at + 1.
void SetWord(std::vector<Byte>& f, std::size_t at, int value) {
  f[at] = static_cast<Byte>(value & 0xFF);
  f[at + 1] = static_cast<Byte>((value >> 8) & 0xFF);
}

// Where one change would trip another check too, the entry adjusts the related field. Width 4097
// needs 513 bytes per line, so the field is set to the even 514 and the width itself is what is
// wrong. The cut in the 256-colour data keeps the header, 12 data bytes and the whole palette, so
// the marker is still found.
const Mutilated kMutilated[] = {
    {"empty", "16", [](auto& f) { f.clear(); }},
    {"one byte", "16", [](auto& f) { f.resize(1); }},
    {"header cut", "16", [](auto& f) { f.resize(127); }},
    {"header only", "16", [](auto& f) { f.resize(128); }},
    {"data cut short", "16", [](auto& f) { f.resize(f.size() - 3); }},
    {"run without value", "16", [](auto& f) { f.resize(128); f.push_back(0xC5); }},
    {"not PCX", "16", [](auto& f) { f[0] = 0x0B; }},
    {"version 1", "16", [](auto& f) { f[1] = 1; }},
    {"version 6", "16", [](auto& f) { f[1] = 6; }},
    {"encoding 2", "16", [](auto& f) { f[2] = 2; }},
    {"3 bits per pixel", "16", [](auto& f) { f[3] = 3; f[65] = 1; }},
    {"5 planes", "16", [](auto& f) { f[65] = 5; }},
    {"0 planes", "16", [](auto& f) { f[65] = 0; }},
    {"24-bit colour", "256", [](auto& f) { f[65] = 3; }},
    {"xmax before xmin", "16", [](auto& f) { SetWord(f, 4, 20); SetWord(f, 8, 10); }},
    {"ymax before ymin", "16", [](auto& f) { SetWord(f, 6, 20); SetWord(f, 10, 10); }},
    {"width 4097", "16", [](auto& f) { SetWord(f, 8, 4096); SetWord(f, 66, 514); }},
    {"height 4097", "16", [](auto& f) { SetWord(f, 10, 4096); }},
    {"huge size", "16", [](auto& f) { SetWord(f, 8, 0xFFFF); SetWord(f, 10, 0xFFFF); SetWord(f, 66, 0xFFFF); }},
    {"bytes per line too small", "16", [](auto& f) { SetWord(f, 66, 1); }},
    {"bytes per line zero", "16", [](auto& f) { SetWord(f, 66, 0); }},
    {"8-bit bytes per line too small", "256", [](auto& f) { SetWord(f, 66, 12); }},
    {"256-colour marker missing", "256", [](auto& f) { f[f.size() - 769] = 0x0B; }},
    {"256-colour palette cut", "256", [](auto& f) { f.resize(f.size() - 1); }},
    {"256-colour data cut", "256", [](auto& f) { f.erase(f.begin() + 140, f.end() - 769); }},
};

TEST(PcxRead, MutilatedFilesAreRefused) {
  const std::vector<Byte> pixels = RandomPixels(13, 5, 16, 3);
  const auto sixteen = WritePcx16(13, 5, pixels, kEgaPalette);
  const auto eightBit = ReadBytes(FixturePath("pcx/sixteen-8bit.pcx"));
  ASSERT_TRUE(eightBit);
  // Both undamaged files must load, or the refusals below would prove nothing.
  ASSERT_TRUE(ReadPcx(sixteen));
  ASSERT_TRUE(ReadPcx(*eightBit));
  for (const Mutilated& m : kMutilated) {
    SCOPED_TRACE(m.what);
    std::vector<Byte> file = std::string(m.base) == "16" ? sixteen : *eightBit;
    m.change(file);
    std::string why;
    EXPECT_FALSE(ReadPcx(file, &why));
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace velta::driver
