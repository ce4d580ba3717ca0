/*
 * Finds which rows of two frames differ and repaints just the output rows that show them.
 * ChangedRows yields a band, Joined merges bands, and Scale turns the band into output rows and
 * fills each through ScaleRow. Scale must bring the column table up to date before ScaleRow runs,
 * since ScaleRow reads it without checking. The table stays in the scaler between calls.
 */
#include "platform/backends/sdl2/scaler.h"

#include <algorithm>
#include <cstring>

namespace velta::platform::sdl2 {

namespace {

template <class Pixel>
RowBand ChangedRowsOf(const Pixel* a, const Pixel* b, int width, int height) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(Pixel);
  auto differs = [&](int y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    return std::memcmp(a + at, b + at, rowBytes) != 0;
  };
  RowBand band;
  int y = 0;
  while (y < height && !differs(y)) ++y;
  if (y == height) return band;
  band.first = y;
  // Row y is known to differ, so the backward scan needs no further bound than y; equal rows
  // between the two ends stay in the band.
  int last = height - 1;
  while (last > y && !differs(last)) --last;
  band.last = last;
  return band;
}

// One output row of `n` frame pixels each shown `Factor` times.
template <int Factor>
void Repeat(const std::uint32_t* in, int n, std::uint32_t* out) {
  for (int x = 0; x < n; ++x)
    for (int k = 0; k < Factor; ++k) out[x * Factor + k] = in[x];
}

}  // namespace

// A box whose width is a whole multiple of the frame's shows every frame
// column the same number of times: the columns need no table.
void BoxScaler::ScaleRow(const std::uint32_t* in, int frameWidth, int boxWidth, std::uint32_t* out) const {
  if (boxWidth % frameWidth == 0) {
    switch (boxWidth / frameWidth) {
      case 1: std::memcpy(out, in, static_cast<std::size_t>(frameWidth) * sizeof(std::uint32_t)); return;
      case 2: Repeat<2>(in, frameWidth, out); return;
      case 3: Repeat<3>(in, frameWidth, out); return;
      case 4: Repeat<4>(in, frameWidth, out); return;
      // Factors of 5 and more go on to the table, which gives the same pixels.
      default: break;
    }
  }
  for (int ox = 0; ox < boxWidth; ++ox) out[ox] = in[columns_[ox]];
}

RowBand ChangedRows(const std::uint32_t* a, const std::uint32_t* b, int width, int height) {
  return ChangedRowsOf(a, b, width, height);
}

RowBand ChangedRows(const std::uint8_t* a, const std::uint8_t* b, int width, int height) {
  return ChangedRowsOf(a, b, width, height);
}

RowBand Joined(RowBand a, RowBand b) {
  // An empty band must not reach the min below: the default 0 … -1 joined with 5 … 9 would give 0
  // … 9.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

OutputRows BoxScaler::Scale(const std::uint32_t* frame, int frameWidth, int frameHeight, RowBand band,
                            const Box& box, std::uint32_t* output, int pitch) {
  if (band.Empty() || box.w <= 0 || box.h <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
  band.first = std::max(band.first, 0);
  band.last = std::min(band.last, frameHeight - 1);
  // Rebuilt only when either width changes; 64-bit products keep ox * frameWidth from overflowing.
  if (columnsFor_ != frameWidth || boxWidthFor_ != box.w) {
    columns_.resize(static_cast<std::size_t>(box.w));
    for (int ox = 0; ox < box.w; ++ox)
      columns_[ox] = static_cast<int>(std::int64_t{ox} * frameWidth / box.w);
    columnsFor_ = frameWidth;
    boxWidthFor_ = box.w;
  }
  // The output rows whose frame row lies in the band.
  const std::int64_t h = box.h, fh = frameHeight;
  // Both bounds round up, the inverse of the rounding down in fy: with 350 frame rows in 480,
  // frame row 1 gives top 2 and bottom 3, and output row 2 maps back to 1.
  const int top = static_cast<int>((band.first * h + fh - 1) / fh);
  const int bottom = static_cast<int>(((band.last + 1) * h + fh - 1) / fh);
  int previousRow = -1;
  std::uint32_t* previous = nullptr;
  for (int oy = top; oy < bottom; ++oy) {
    const int fy = static_cast<int>(oy * fh / h);
    std::uint32_t* out = output + static_cast<std::size_t>(box.y + oy) * pitch + box.x;
    // When enlarging, neighbouring output rows often share a frame row, so the finished one is
    // copied.
    if (fy == previousRow) {
      std::memcpy(out, previous, static_cast<std::size_t>(box.w) * sizeof(std::uint32_t));
    } else {
      ScaleRow(frame + static_cast<std::size_t>(fy) * frameWidth, frameWidth, box.w, out);
    }
    previousRow = fy;
    previous = out;
  }
  return {box.y + top, box.y + bottom};
}

}  // namespace velta::platform::sdl2
