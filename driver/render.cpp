// Pixel drawing on the target surface: paint modes and the colour mask,
// lines, pattern fills, the boundary fill, block copies, pixel reads.
// Every drawn pixel lies inside the clip rectangle (the view port of the
// current window, cut to the window and the surface).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/driver.h"
#include "driver/driver_state.h"

namespace velta::driver {

namespace {

bool PatternBit(Byte rowBits, int x) { return (rowBits >> (7 - (x & 7))) & 1; }

// The pattern row of a device row: the tile is aligned to the top of the surface.
Byte PatternRow(const FillPattern& p, const Surface& s, int y) { return p[(s.height - 1 - y) & 7]; }

}  // namespace

void Driver::State::Span(int x, int y, int n, Byte c) {
  Byte* p = target->Row(y) + x;
  if (paintMode == PaintMode::Replace && FullMask()) {
    std::memset(p, c, static_cast<std::size_t>(n));
    return;
  }
  const PaintRule rule = Rule();
  rule.WithMode([&](auto mode) {
    for (int i = 0; i < n; ++i) p[i] = PaintRule::ApplyIn<mode>(p[i], c, rule.mask);
  });
}

void Driver::State::FillRect(const Rect& r, const FillPattern& pattern, Byte c) {
  if (r.Empty()) return;
  const PaintRule rule = Rule();
  for (int y = r.y1; y <= r.y2; ++y) {
    const Byte bits = PatternRow(pattern, *target, y);
    if (bits == 0xFF) {
      Span(r.x1, y, r.Width(), c);
      continue;
    }
    if (bits == 0) continue;
    Byte* row = target->Row(y);
    for (int x = r.x1; x <= r.x2; ++x) {
      if (PatternBit(bits, x)) row[x] = rule.Apply(row[x], c);
    }
  }
}

// Lines

// Both end points are drawn; the line pattern starts with bit 15 at the
// first point of every line.
void Driver::LineTo(Int16 x, Int16 y) {
  State& s = *s_;
  Window& win = s.Current();
  const Rect clip = s.Clip();
  int x0 = s.DeviceX(win.posX), y0 = s.DeviceY(win.posY);
  const int x1 = s.DeviceX(x), y1 = s.DeviceY(y);
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const Byte c = static_cast<Byte>(s.colour);
  auto drawn = [&](int k) { return (s.linePattern >> (15 - (k & 15))) & 1; };
  // A straight line goes along its row or its column: the k-th pixel is k
  // steps from the first.
  const State::PaintRule rule = s.Rule();
  if (y0 == y1) {
    if (y0 >= clip.y1 && y0 <= clip.y2) {
      Byte* row = s.target->Row(y0);
      for (int k = 0, px = x0; k <= dx; ++k, px += sx)
        if (px >= clip.x1 && px <= clip.x2 && drawn(k)) row[px] = rule.Apply(row[px], c);
    }
  } else if (x0 == x1) {
    if (x0 >= clip.x1 && x0 <= clip.x2) {
      for (int k = 0, py = y0; k <= -dy; ++k, py += sy)
        if (py >= clip.y1 && py <= clip.y2 && drawn(k)) {
          Byte& p = s.target->Row(py)[x0];
          p = rule.Apply(p, c);
        }
    }
  } else {
    int err = dx + dy;
    for (int k = 0;; ++k) {
      if (drawn(k)) s.PlotClipped(x0, y0, c, clip);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  win.posX = x;
  win.posY = y;
  s.Touch();
}

// Rectangles

// An empty rectangle (x1 > x2 or y1 > y2) draws nothing; one that lies
// wholly outside the view port is error 40.
void Driver::FillBlock(const FillPattern& p, Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  State& s = *s_;
  const Rect r{s.DeviceX(x1), s.DeviceX(x2), s.DeviceY(y1), s.DeviceY(y2)};
  if (r.Empty()) return;
  const Rect area = Intersect(r, s.Clip());
  if (area.Empty()) {
    s.Fail(PaintError::FillBlockOutside);
    return;
  }
  s.FillRect(area, p, static_cast<Byte>(s.colour));
  s.Touch();
}

void Driver::ClearViewPort() {
  State& s = *s_;
  const Rect area = s.Clip();
  if (area.Empty()) return;
  s.FillRect(area, kSolidPattern, static_cast<Byte>(s.colour));
  s.Touch();
}

void Driver::ClearScreen() {
  std::fill(s_->target->pixels.begin(), s_->target->pixels.end(), 0);
  s_->Touch();
}

Word Driver::GetPixel(Int16 x, Int16 y) const {
  const State& s = *s_;
  const int dx = s.DeviceX(x), dy = s.DeviceY(y);
  if (!s.WindowArea().Contains(dx, dy)) return 0;
  return s.target->Row(dy)[dx];
}

// The boundary fill

namespace {

// Which pixels of the clip rectangle the fill has reached: one bit each.
class VisitedMask {
 public:
  explicit VisitedMask(const Rect& area)
      : area_(area), stride_((area.Width() + 7) / 8), bits_(static_cast<std::size_t>(stride_) * area.Height()) {}
  static std::uint32_t Bytes(const Rect& area) {
    return static_cast<std::uint32_t>(((area.Width() + 7) / 8) * area.Height());
  }
  bool Test(int x, int y) const {
    const int i = x - area_.x1;
    return (bits_[Index(y) + i / 8] >> (i & 7)) & 1;
  }
  // Marks x1 … x2 of row y.
  void SetRun(int x1, int x2, int y) {
    Byte* row = bits_.data() + Index(y);
    int i = x1 - area_.x1;
    const int last = x2 - area_.x1;
    for (; i <= last && (i & 7) != 0; ++i) row[i / 8] |= static_cast<Byte>(1 << (i & 7));
    if (const int whole = (last + 1 - i) / 8; whole > 0) {
      std::memset(row + i / 8, 0xFF, static_cast<std::size_t>(whole));
      i += whole * 8;
    }
    for (; i <= last; ++i) row[i / 8] |= static_cast<Byte>(1 << (i & 7));
  }

 private:
  std::size_t Index(int y) const { return static_cast<std::size_t>(y - area_.y1) * stride_; }
  Rect area_;
  int stride_;
  std::vector<Byte> bits_;
};

// A place to start a span, and the span of the neighbouring row it was
// found from (already filled, so not scanned again).
struct Seed {
  int x, y;
  int fromY, fromX1, fromX2;
};

}  // namespace

// Scanline fill of the 4-connected region around (x, y) bounded by the
// boundary colour and the view port. The region is found on the pixels as
// they were: a pixel is examined only before the fill has reached it, so
// neither the fill colour nor a pattern's unset bits make it stop or loop.
void Driver::FillArea(const FillPattern& p, Int16 x, Int16 y, Word boundary) {
  State& s = *s_;
  if (boundary > s.MaxColour()) {
    s.Fail(PaintError::BadBoundaryColour);
    return;
  }
  const Rect clip = s.Clip();
  const int startX = s.DeviceX(x), startY = s.DeviceY(y);
  if (!clip.Contains(startX, startY)) {
    s.Fail(PaintError::StartOutside);
    return;
  }
  const Byte wall = static_cast<Byte>(boundary);
  Surface& surface = *s.target;
  if (surface.Row(startY)[startX] == wall) {
    s.Fail(PaintError::StartOnBoundary);
    return;
  }
  auto memory = s.Request(VisitedMask::Bytes(clip) + kImageHeaderSize);
  if (!memory) {
    s.Fail(PaintError::NoFillMemory);
    return;
  }
  VisitedMask visited(clip);
  const Byte c = static_cast<Byte>(s.colour);
  auto open = [&](const Byte* row, int px, int py) { return row[px] != wall && !visited.Test(px, py); };
  std::vector<Seed> seeds{{startX, startY, startY, 1, 0}};
  // Pushes a seed for every run of open pixels of row ny within x1 … x2.
  auto scan = [&](int ny, int x1, int x2, int fromY, int fromX1, int fromX2) {
    const Byte* row = surface.Row(ny);
    for (int px = x1; px <= x2; ++px) {
      if (!open(row, px, ny)) continue;
      seeds.push_back({px, ny, fromY, fromX1, fromX2});
      while (px < x2 && open(row, px + 1, ny)) ++px;
    }
  };

  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    const Byte* row = surface.Row(seed.y);
    if (!open(row, seed.x, seed.y)) continue;
    int left = seed.x, right = seed.x;
    while (left > clip.x1 && open(row, left - 1, seed.y)) --left;
    while (right < clip.x2 && open(row, right + 1, seed.y)) ++right;
    visited.SetRun(left, right, seed.y);
    for (int ny : {seed.y + 1, seed.y - 1}) {
      if (ny < clip.y1 || ny > clip.y2) continue;
      if (ny != seed.fromY) {
        scan(ny, left, right, seed.y, left, right);
        continue;
      }
      scan(ny, left, std::min(right, seed.fromX1 - 1), seed.y, left, right);
      scan(ny, std::max(left, seed.fromX2 + 1), right, seed.y, left, right);
    }
    s.FillRect(Rect{left, right, seed.y, seed.y}, p, c);
  }
  s.Give(*memory);
  s.Touch();
}

// Block copies

// Copies the rectangle to the place with the lower-left corner (x, y) as a
// block transfer: the paint mode does not apply, the colour mask does. Source and target
// are both cut to the view port; overlapping rectangles are copied as if
// through a separate buffer.
void Driver::CopyBlock(Int16 x1, Int16 x2, Int16 y1, Int16 y2, Int16 x, Int16 y) {
  State& s = *s_;
  const Rect source{s.DeviceX(x1), s.DeviceX(x2), s.DeviceY(y1), s.DeviceY(y2)};
  if (source.Empty()) return;
  const int dx = x - x1, dy = y - y1;
  const Rect clip = s.Clip();
  const Rect to = Intersect(Shifted(Intersect(source, clip), dx, dy), clip);
  if (to.Empty()) return;
  const Rect from = Shifted(to, -dx, -dy);
  auto memory = s.Request(s.ImageSize(from.Width(), from.Height()));
  if (!memory) {
    s.Fail(PaintError::NoCopyMemory);
    return;
  }
  Surface& surface = *s.target;
  const auto w = static_cast<std::size_t>(from.Width());
  std::vector<Byte> buffer(w * from.Height());
  for (int row = 0; row < from.Height(); ++row) {
    std::memcpy(buffer.data() + row * w, surface.Row(from.y1 + row) + from.x1, w);
  }
  for (int row = 0; row < to.Height(); ++row) {
    Byte* out = surface.Row(to.y1 + row) + to.x1;
    const Byte* in = buffer.data() + row * w;
    if (s.FullMask()) {
      std::memcpy(out, in, w);
    } else {
      const Byte mask = static_cast<Byte>(s.colourMask);
      for (std::size_t i = 0; i < w; ++i) out[i] = static_cast<Byte>((out[i] & ~mask) | (in[i] & mask));
    }
  }
  s.Give(*memory);
  s.Touch();
}

}  // namespace velta::driver
