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
  int last = height - 1;
  while (last > y && !differs(last)) --last;
  band.last = last;
  return band;
}

}  // namespace

RowBand ChangedRows(const std::uint32_t* a, const std::uint32_t* b, int width, int height) {
  return ChangedRowsOf(a, b, width, height);
}

RowBand ChangedRows(const std::uint8_t* a, const std::uint8_t* b, int width, int height) {
  return ChangedRowsOf(a, b, width, height);
}

RowBand Joined(RowBand a, RowBand b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

OutputRows BoxScaler::Scale(const std::uint32_t* frame, int frameWidth, int frameHeight, RowBand band,
                            const Box& box, std::uint32_t* output, int pitch) {
  if (band.Empty() || box.w <= 0 || box.h <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
  band.first = std::max(band.first, 0);
  band.last = std::min(band.last, frameHeight - 1);
  if (columnsFor_ != frameWidth || boxWidthFor_ != box.w) {
    columns_.resize(static_cast<std::size_t>(box.w));
    for (int ox = 0; ox < box.w; ++ox)
      columns_[ox] = static_cast<int>(std::int64_t{ox} * frameWidth / box.w);
    columnsFor_ = frameWidth;
    boxWidthFor_ = box.w;
  }
  // The output rows whose frame row lies in the band.
  const std::int64_t h = box.h, fh = frameHeight;
  const int top = static_cast<int>((band.first * h + fh - 1) / fh);
  const int bottom = static_cast<int>(((band.last + 1) * h + fh - 1) / fh);
  int previousRow = -1;
  std::uint32_t* previous = nullptr;
  for (int oy = top; oy < bottom; ++oy) {
    const int fy = static_cast<int>(oy * fh / h);
    std::uint32_t* out = output + static_cast<std::size_t>(box.y + oy) * pitch + box.x;
    if (fy == previousRow) {
      std::memcpy(out, previous, static_cast<std::size_t>(box.w) * sizeof(std::uint32_t));
    } else {
      const std::uint32_t* in = frame + static_cast<std::size_t>(fy) * frameWidth;
      for (int ox = 0; ox < box.w; ++ox) out[ox] = in[columns_[ox]];
    }
    previousRow = fy;
    previous = out;
  }
  return {box.y + top, box.y + bottom};
}

}  // namespace velta::platform::sdl2
