/*
 * Checks how MapToScreen turns the palette indices of an image into the pixel values of a
 * 16-colour or two-colour screen. The two helpers at the top build small images with known
 * indices, and each test maps them and compares the result with indices or counts worked out by
 * hand. The rules under test are that a 16-colour screen gets the nearest colour, that a
 * two-colour screen gets a dither by brightness, and that a two-colour image keeps its pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "driver/picture.h"
#include "tests/codecs/codec_files.h"

namespace velta::driver {
namespace {

Image Filled(int width, int height, int colours, std::initializer_list<std::uint32_t> palette, Byte pixel) {
  Image image;
  image.width = width;
  image.height = height;
  image.colours = colours;
  std::copy(palette.begin(), palette.end(), image.palette.begin());
  image.pixels.assign(std::size_t(width) * height, pixel);
  return image;
}

// Pixel i holds index i, so entry i of the mapped result tells directly where colour i went.
Image AllIndices(const std::array<std::uint32_t, 16>& palette) {
  Image image;
  image.width = 16;
  image.height = 1;
  image.pixels.resize(16);
  std::iota(image.pixels.begin(), image.pixels.end(), 0);
  std::copy(palette.begin(), palette.end(), image.palette.begin());
  return image;
}

int Ones(const std::vector<Byte>& pixels) { return static_cast<int>(std::count(pixels.begin(), pixels.end(), 1)); }

TEST(MapToScreen, SixteenColoursKeepTheScreensOwnIndices) {
  // Even with duplicate colours, as in the two-colour palette, where the
  // nearest colour alone would send entries 2..15 to 1.
  for (const auto* palette : {&kEgaPalette, &kTwoColourPalette}) {
    const auto mapped = MapToScreen(AllIndices(*palette), 16, *palette);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(mapped[i], i);
  }
}

TEST(MapToScreen, SixteenColoursTakeTheNearestColour) {
  std::array<std::uint32_t, 16> reversed;
  // Entry i now holds EGA colour 15 - i, so an exact match by colour has to turn the indices
  // round: index 0 holds white and must give 15.
  std::reverse_copy(kEgaPalette.begin(), kEgaPalette.end(), reversed.begin());
  const auto mapped = MapToScreen(AllIndices(reversed), 16, kEgaPalette);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(mapped[i], 15 - i);

  // 0x808080 is the closest call: each channel is 42 away from AA (index 7) and 43 away from 55
  // (index 8).
  struct Near {
    std::uint32_t colour;
    Byte index;
  } const cases[] = {{0x0000A0, 1}, {0x101010, 0}, {0xF0F0F0, 15}, {0xA05000, 6}, {0x6060FF, 9}, {0x808080, 7}};
  for (const Near& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour);
    // Index 200 does not exist on a 16-colour screen, so the result can only come from the colour.
    Image image = Filled(1, 1, 256, {}, 200);
    image.palette[200] = c.colour;
    EXPECT_EQ(MapToScreen(image, 16, kEgaPalette)[0], c.index);
  }
}

// Blue 0000AA has a weighted brightness of 114 * 170 / 1000, about 19 of 255 or 1.2 sixteenths,
// which gives one pixel in 16, or 4 of 64.
TEST(MapToScreen, TwoColoursDitherByBrightness) {
  struct Case {
    std::uint32_t colour;
    int onesOf64;
  } const cases[] = {{0x000000, 0}, {0xFFFFFF, 64}, {0x808080, 32}, {0x0000AA, 4}, {0xFFFF55, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour);
    const auto mapped = MapToScreen(Filled(8, 8, 16, {0, c.colour}, 1), 2, kTwoColourPalette);
    EXPECT_EQ(Ones(mapped), c.onesOf64);
  }
  // Mid grey is a texture, not stripes: every row and every column half set.
  const auto grey = MapToScreen(Filled(4, 4, 16, {0, 0x808080}, 1), 2, kTwoColourPalette);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(grey[k * 4] + grey[k * 4 + 1] + grey[k * 4 + 2] + grey[k * 4 + 3], 2) << "row " << k;
    EXPECT_EQ(grey[k] + grey[4 + k] + grey[8 + k] + grey[12 + k], 2) << "column " << k;
  }
}

TEST(MapToScreen, TwoColoursBrighterColoursSetNoFewerPixels) {
  std::vector<std::uint32_t> colours(kEgaPalette.begin(), kEgaPalette.end());
  const auto brightness = [](std::uint32_t c) {
    return 299 * (c >> 16) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF);
  };
  std::sort(colours.begin(), colours.end(), [&](auto a, auto b) { return brightness(a) < brightness(b); });
  // Starting at -1 lets black pass with no pixels set; equal counts are allowed because 16 pixels
  // give few levels.
  int previous = -1;
  for (std::uint32_t c : colours) {
    const int ones = Ones(MapToScreen(Filled(4, 4, 16, {0, c}, 1), 2, kTwoColourPalette));
    EXPECT_GE(ones, previous) << std::hex << c;
    previous = ones;
  }
}

TEST(MapToScreen, TwoColourImageKeepsItsPixelsByBrightness) {
  // 000040 is nearly black, yet it must give 1: the two entries are compared with each other, not
  // dithered.
  Image image = Filled(3, 1, 2, {0x000000, 0x000040}, 0);
  image.pixels = {0, 1, 0};
  EXPECT_EQ(MapToScreen(image, 2, kTwoColourPalette), (std::vector<Byte>{0, 1, 0}));
  image.palette[0] = 0xFFFFFF;  // light on dark: inverted
  EXPECT_EQ(MapToScreen(image, 2, kTwoColourPalette), (std::vector<Byte>{1, 0, 1}));
}

TEST(MapToScreen, ReadPictureOnBothScreens) {
  auto file = test::ReadBytes(test::FixturePath("pcx/sixteen-planes.pcx"));
  ASSERT_TRUE(file);
  auto image = ReadPcx(*file);
  ASSERT_TRUE(image);
  // netpbm chose its own order for the EGA colours: the mapping restores them.
  const auto sixteen = MapToScreen(*image, 16, kEgaPalette);
  // Compares colours, not indices, because the file's palette order differs from the screen's.
  for (std::size_t i = 0; i < sixteen.size(); ++i)
    ASSERT_EQ(kEgaPalette[sixteen[i]], image->palette[image->pixels[i]]) << i;
  const auto two = MapToScreen(*image, 2, kTwoColourPalette);
  EXPECT_EQ(two.size(), image->pixels.size());
  EXPECT_TRUE(std::all_of(two.begin(), two.end(), [](Byte p) { return p <= 1; }));
}

// With width 0 the 16 pixels no longer fit the size. The result still has one zero for each stored
// pixel, although index 1 is white.
TEST(MapToScreen, MalformedImageGivesBlankPixels) {
  Image image = Filled(4, 4, 16, {0, 0xFFFFFF}, 1);
  image.width = 0;
  EXPECT_EQ(MapToScreen(image, 2, kTwoColourPalette), std::vector<Byte>(16, 0));
}

}  // namespace
}  // namespace velta::driver
