/*
 * Checks how a paletted frame and the mouse pointer become 32-bit pixels, and how such pixels are
 * written as PNG files. ComposeFrame turns a small one-colour picture into a vector, which is
 * compared pixel by pixel or handed on to WritePng. The stored PNG writer is fed generated pixels
 * instead, and its files are decoded again for comparison. Both writers must also report failure
 * for a missing folder and for too few pixels.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "platform/devices.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/png_reader.h"

namespace velta::platform {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

struct Picture {
  static constexpr int kWidth = 40, kHeight = 30;
  std::array<Byte, kWidth * kHeight> pixels{};
  std::array<std::uint32_t, 256> palette{};
  Picture() {
    pixels.fill(1);
    // The entry has no alpha; composing must add it, giving 0xFF0000AA.
    palette[1] = 0x0000AA;
  }
  // The view only points into this object, so the Picture must outlive it.
  FrameView View() const { return {kWidth, kHeight, pixels.data(), palette.data()}; }
};

MouseDevice ShownPointerAt(int x, int y) {
  MouseDevice mouse(true);
  Regs r;
  mouse.Call(r);  // reset
  r.ax = 1;
  mouse.Call(r);
  // The move comes after the reset, because a reset puts the pointer back in the centre of the
  // screen.
  mouse.MoveTo(x, y);
  return mouse;
}

TEST(Display, FrameThroughThePaletteWithThePointerOnTop) {
  Picture picture;
  std::vector<std::uint32_t> out;
  MouseDevice hidden(true);
  ComposeFrame(picture.View(), hidden, out);
  ASSERT_EQ(out.size(), std::size_t(Picture::kWidth * Picture::kHeight));
  EXPECT_EQ(out[0], 0xFF0000AAu);

  MouseDevice mouse = ShownPointerAt(10, 5);
  ComposeFrame(picture.View(), mouse, out);
  // Pixels are stored row by row: (10, 5) is index 5 * 40 + 10 = 210.
  auto at = [&](int x, int y) { return out[y * Picture::kWidth + x]; };
  EXPECT_EQ(at(10, 5), kBlack);          // the tip
  EXPECT_EQ(at(11, 7), kWhite);          // inside the arrow
  EXPECT_EQ(at(9, 5), 0xFF0000AAu);      // left of the tip
  EXPECT_EQ(at(10, 4), 0xFF0000AAu);     // above it
  EXPECT_EQ(at(20, 5), 0xFF0000AAu);     // right of the arrow

  // The tip is on pixel (39, 29), index 1199, the last one; the rest of the arrow falls outside
  // the frame.
  MouseDevice corner = ShownPointerAt(Picture::kWidth - 1, Picture::kHeight - 1);
  ComposeFrame(picture.View(), corner, out);  // clipped at both edges
  EXPECT_EQ(out.back(), kBlack);
}

TEST(Display, WritesAnRgbPng) {
  velta::testing::TempDir dir;
  Picture picture;
  std::vector<std::uint32_t> out;
  ComposeFrame(picture.View(), MouseDevice(false), out);
  ASSERT_TRUE(WritePng(dir / "frame.png", Picture::kWidth, Picture::kHeight, out));
  std::string png = dir.Read("frame.png");
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // Width and height are big-endian 32-bit numbers at offsets 16 and 20. Both are below 256 here,
  // so the last byte of each, at 19 and 23, holds the whole value.
  EXPECT_EQ(static_cast<Byte>(png[19]), Picture::kWidth);
  EXPECT_EQ(static_cast<Byte>(png[23]), Picture::kHeight);
  EXPECT_EQ(png[24], 8);  // bits per channel
  EXPECT_EQ(png[25], 2);  // RGB
  EXPECT_FALSE(WritePng(dir / "nope/frame.png", Picture::kWidth, Picture::kHeight, out));
  EXPECT_FALSE(WritePng(dir / "small.png", Picture::kWidth, Picture::kHeight, {kBlack}));
}

// The writer without libpng: read back by libpng, every pixel, over more
// than one stored block of image data.
TEST(Display, WritesAnUncompressedPngThatReadsBack) {
  velta::testing::TempDir dir;
  // A stored deflate block holds at most 65535 bytes. 300 x 100 in RGB, with a filter byte for
  // each row, is 901 * 100 = 90100 bytes and needs a second block.
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{300, 100}}) {
    SCOPED_TRACE(::testing::Message() << width << "x" << height);
    std::vector<std::uint32_t> pixels;
    // The unsigned product wraps and the shift leaves 24 bits, so neighbouring pixels differ in
    // all channels and a shifted or swapped byte would show.
    for (int i = 0; i < width * height; ++i) pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8));
    ASSERT_TRUE(WriteStoredPng(dir / "stored.png", width, height, pixels));
    const auto back = velta::testing::ReadSnapshot(dir / "stored.png");
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->width, width);
    ASSERT_EQ(back->height, height);
    for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(back->rgb[i], pixels[i] & 0xFFFFFFu) << "pixel " << i;
  }
  EXPECT_FALSE(WriteStoredPng(dir / "nope/frame.png", 2, 2, std::vector<std::uint32_t>(4, kBlack)));
  EXPECT_FALSE(WriteStoredPng(dir / "small.png", 2, 2, {kBlack}));
}

}  // namespace
}  // namespace velta::platform
