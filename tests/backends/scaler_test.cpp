// The window's picture path: scaling by bands of changed rows gives the same
// picture as scaling the whole frame, and every output pixel shows the
// frame pixel that the pointer mapping finds under it.
#include "platform/backends/sdl2/scaler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/backends/sdl2/sdl_backend.h"
#include "platform/devices.h"
#include "platform/display.h"

namespace velta::platform::sdl2 {
namespace {

std::vector<std::uint32_t> Pattern(int width, int height, std::uint32_t seed) {
  // The multiplier is odd, so i times it modulo 2^32 differs for each i in a frame. No two pixels
  // of one pattern are equal, and a scaler that picks a neighbouring pixel cannot pass by luck.
  std::vector<std::uint32_t> f(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint32_t>(i * 2654435761u + seed);
  return f;
}

TEST(Scaler, ChangedRowsAreOneBandFromTheFirstToTheLast) {
  const auto a = Pattern(8, 10, 1);
  auto b = a;
  EXPECT_TRUE(ChangedRows(a.data(), b.data(), 8, 10).Empty());
  // One pixel changes in row 3 (column 5) and one in row 7 (column 0). Rows 4 to 6 are equal in
  // both frames but still lie inside the band, and `last` is the last changed row itself, not the
  // one after it.
  b[3 * 8 + 5] ^= 1;
  b[7 * 8] ^= 1;
  const RowBand band = ChangedRows(a.data(), b.data(), 8, 10);
  EXPECT_EQ(band.first, 3);
  EXPECT_EQ(band.last, 7);
}

TEST(Scaler, EveryOutputPixelShowsTheFramePixelUnderIt) {
  struct Case { int fw, fh, ow, oh; };
  // Boxes of 1 to 4 times the frame's width, and of widths that are not a
  // whole multiple of it.
  for (const Case& c : {Case{640, 350, 1280, 960}, Case{640, 350, 640, 480}, Case{640, 350, 1920, 1440},
                        Case{320, 200, 1280, 960}, Case{320, 200, 1600, 1200}, Case{640, 200, 1366, 768},
                        Case{640, 350, 333, 251}}) {
    SCOPED_TRACE(c.ow);
    const auto frame = Pattern(c.fw, c.fh, 7);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.ow) * c.oh, 0);
    const Box box = AspectBox(c.ow, c.oh);
    BoxScaler scaler;
    const OutputRows rows = scaler.Scale(frame.data(), c.fw, c.fh, {0, c.fh - 1}, box, out.data(), c.ow);
    EXPECT_EQ(rows.top, box.y);
    EXPECT_EQ(rows.bottom, box.y + box.h);
    for (int y = box.y; y < box.y + box.h; y += 7)
      for (int x = box.x; x < box.x + box.w; x += 5) {
        const FramePoint p = OutputToFrame(x, y, box, c.fw, c.fh);
        ASSERT_EQ(out[static_cast<std::size_t>(y) * c.ow + x], frame[static_cast<std::size_t>(p.y) * c.fw + p.x])
            << x << "," << y;
      }
  }
}

TEST(Scaler, ABandOfChangedRowsGivesTheSamePictureAsTheWholeFrame) {
  constexpr int kW = 640, kH = 350;
  std::vector<Byte> pixels(kW * kH, 1);
  std::array<std::uint32_t, 256> palette{};
  palette[1] = 0x0000AA;
  palette[15] = 0xFFFFFF;
  MouseDevice mouse(true);
  const FrameView view{kW, kH, pixels.data(), palette.data()};
  OffscreenPresenter banded(1280, 960), whole(1280, 960);
  ASSERT_TRUE(banded.Ok() && whole.Ok());
  EXPECT_TRUE(banded.Present(view, mouse));
  EXPECT_FALSE(banded.Present(view, mouse)) << "an unchanged frame draws nothing";
  // Frame rows 100 to 113 cover output rows from about 274.3 to 312.7 (960 / 350 per row). Both
  // edges fall inside an output row, where a wrongly rounded band would leave a stale line.
  for (int y = 100; y < 114; ++y)
    for (int x = 200; x < 400; ++x) pixels[y * kW + x] = 15;  // a marker moves
  EXPECT_TRUE(banded.Present(view, mouse));
  whole.Present(view, mouse, true);
  for (int y = 0; y < 960; y += 3)
    for (int x = 0; x < 1280; x += 3) ASSERT_EQ(banded.Pixel(x, y), whole.Pixel(x, y)) << x << "," << y;

  // A window wider than 4:3: black on both sides of the picture.
  OffscreenPresenter wide(1000, 500);
  ASSERT_TRUE(wide.Ok());
  ASSERT_TRUE(wide.Present(view, mouse, true));
  const Box box = AspectBox(1000, 500);
  // The next check reads column box.x - 1, which exists only when the box does not start at 0.
  ASSERT_GT(box.x, 0);
  EXPECT_EQ(wide.Pixel(box.x - 1, 250) & 0xFFFFFF, 0u);
  EXPECT_EQ(wide.Pixel(box.x + box.w, 250) & 0xFFFFFF, 0u);
  EXPECT_EQ(wide.Pixel(box.x, 10) & 0xFFFFFF, 0x0000AAu);
  EXPECT_EQ(wide.Pixel(box.x + box.w - 1, 490) & 0xFFFFFF, 0x0000AAu);
}

// Only the rows whose colour indices changed, or that the pointer left or
// came to, are composed again while the size and the palette stay: after
// each step the picture is the one a fresh presenter makes of the frame.
TEST(Scaler, ComposingOnlyTheChangedRowsGivesTheWholeFramesPicture) {
  constexpr int kW = 640, kH = 350;
  std::vector<Byte> pixels(kW * kH, 1);
  std::array<std::uint32_t, 256> palette{};
  palette[1] = 0x0000AA;
  palette[4] = 0xAA0000;
  palette[15] = 0xFFFFFF;
  MouseDevice mouse(true);
  Regs r;
  r.ax = 8;  // the range of a 350-line screen
  r.cx = 0;
  r.dx = kH - 1;
  mouse.Call(r);
  const FrameView view{kW, kH, pixels.data(), palette.data()};
  OffscreenPresenter incremental(1280, 960);
  ASSERT_TRUE(incremental.Ok());
  incremental.Present(view, mouse);

  struct Step {
    const char* what;
    void (*change)(std::vector<Byte>&, std::array<std::uint32_t, 256>&, MouseDevice&);
  };
  const Step steps[] = {
      {"a row of the frame", [](auto& px, auto&, auto&) { px[200 * kW + 3] = 15; }},
      {"the pointer shown",
       [](auto&, auto&, auto& m) {
         Regs s;
         s.ax = 1;
         m.Call(s);
         m.MoveTo(100, 120);
       }},
      {"the pointer moved down", [](auto&, auto&, auto& m) { m.MoveTo(300, 250); }},
      {"the pointer at the bottom edge", [](auto&, auto&, auto& m) { m.MoveTo(639, kH - 1); }},
      {"the pointer and a row far apart",
       [](auto& px, auto&, auto& m) {
         m.MoveTo(0, 0);
         px[340 * kW + 600] = 4;
       }},
      {"the pointer hidden",
       [](auto&, auto&, auto& m) {
         Regs s;
         s.ax = 2;
         m.Call(s);
       }},
      {"the palette", [](auto&, auto& pal, auto&) { pal[1] = 0x00AA00; }},
      {"a row after the palette", [](auto& px, auto&, auto&) { px[10 * kW + 10] = 4; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(pixels, palette, mouse);
    EXPECT_TRUE(incremental.Present(view, mouse));
    OffscreenPresenter fresh(1280, 960);
    ASSERT_TRUE(fresh.Present(view, mouse, true));
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 1280; x += 2) ASSERT_EQ(incremental.Pixel(x, y), fresh.Pixel(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace velta::platform::sdl2
