#include "facts_screen.h"

#include <cmath>

#include "driver/font.h"

namespace velta::facts_check {

namespace {

int RoundToEight(int v) { return static_cast<int>(std::round(v / 8.0)) * 8; }

// A window as the window manager places it: a negative width or height −k
// reaches up to coordinate k, x and the width go to multiples of 8, and the
// window is pulled inside the screen (anchors left and bottom, no shadow).
Rect DefineWindow(const ScreenKind& s, int x, int y, int w, int h) {
  if (w < 0) w = -w - x + 1;
  if (h < 0) h = -h - y + 1;
  x = RoundToEight(x);
  w = RoundToEight(w);
  const int xmax = s.width - 1, ymax = s.height - 1;
  if (w > s.width) w = s.width;
  if (h > s.height) h = s.height;
  if (x < 0) x = 0;
  if (x + w - 1 > xmax) x = xmax - w + 1;
  if (y < 0) y = 0;
  if (y + h - 1 > ymax) y = ymax - h + 1;
  return {x, x + w - 1, y, y + h - 1};
}

// The text area of a shown window: the border, the title strip and its
// separating line when it has a title, and a left and right margin that
// starts the interior on a multiple of 8 at least 2 pixels inside.
Rect TextArea(const ScreenKind& s, const Rect& outer, bool titled) {
  const int left = (outer.x1 + 2 + 7) / 8 * 8 - outer.x1;
  const int top = titled ? s.charHeight + 2 : 1;
  return {outer.x1 + left, outer.x2 - left, outer.y1 + 1, outer.y2 - top};
}

int StatusWindowHeight(const ScreenKind& s) { return 2 * s.charHeight + 3; }

}  // namespace

ScreenKind EgaScreen() {
  const auto& font = driver::BuiltInFont8x14();
  return {"640x350", 640, 350, font.height, font.base, 8, 21, false};
}

ScreenKind CgaScreen() {
  const auto& font = driver::BuiltInFont8x8();
  return {"640x200", 640, 200, font.height, font.base, 8, 12, true};
}

int VirtualToPixel(int v, int extent) {
  return static_cast<int>(std::round(static_cast<double>(v + 500) / 1000.0 * (extent - 1)));
}

Rect FactsWindowOuter(const ScreenKind& s) {
  return DefineWindow(s, 176, s.gameAreaBottom + StatusWindowHeight(s), -VirtualToPixel(500, s.width),
                      18 * s.charHeight + 3);
}

Rect FactsWindowInner(const ScreenKind& s) { return TextArea(s, FactsWindowOuter(s), true); }

Rect HeadingStripOuter(const ScreenKind& s) {
  return DefineWindow(s, 0, FactsWindowOuter(s).y2 + 1, -VirtualToPixel(500, s.width),
                      -VirtualToPixel(500, s.height));
}

Rect HeadingStripInner(const ScreenKind& s) {
  const Rect o = HeadingStripOuter(s);
  return {o.x1 + 1, o.x2 - 1, o.y1 + 1, o.y2 - 1};
}

std::vector<int> FactRows(const CountryRecord& c) {
  std::vector<int> rows;
  int extra = 0;
  for (std::size_t k = 0; k < c.facts.size() && c.facts[k].present; ++k) {
    rows.push_back(static_cast<int>(k) + 1 + extra);
    if (HasTwoLines(c.facts[k])) ++extra;
  }
  return rows;
}

int RowsUsed(const CountryRecord& c) {
  const std::vector<int> rows = FactRows(c);
  if (rows.empty()) return 0;
  return rows.back() + (HasTwoLines(c.facts[rows.size() - 1]) ? 1 : 0);
}

Rect TextCell(const ScreenKind& s, int row, std::size_t chars) {
  const int baseline = s.charHeight * (19 - row) + s.charBase - StatusWindowHeight(s);
  const int bottom = baseline - s.charBase;
  return {0, static_cast<int>(chars) * s.charWidth - 1, bottom, bottom + s.charHeight - 1};
}

std::vector<int> SqueezedRows(int rows, int screenHeight) {
  std::vector<int> kept;
  if (screenHeight >= 350) {
    for (int y = 0; y < rows; ++y) kept.push_back(y);
    return kept;
  }
  const double step = 1.0 / (1.0 - screenHeight / 350.0);
  const auto select = [&](int first, int last) {
    double a = 0.0;
    for (int y = 0; y <= last - first; ++y) {
      if (y < a) kept.push_back(first + y);
      else a += step;
    }
  };
  const int p = rows - 1;
  if (screenHeight - 1 < p) {
    select(0, screenHeight - 1);
    select(screenHeight, p);
  } else {
    select(0, p);
  }
  return kept;
}

Rect FactPictureRect(const ScreenKind& s, int width, int height) {
  const Rect inner = FactsWindowInner(s);
  const int x = VirtualToPixel(500, inner.Width()) - width;
  const int y = VirtualToPixel(-500, inner.Height());
  return {x, x + width - 1, y, y + height - 1};
}

Rect HeadingPictureRect(const ScreenKind& s, int width, int height) {
  const Rect inner = HeadingStripInner(s);
  const int x = VirtualToPixel(0, inner.Width()) - width / 2;
  const int y = VirtualToPixel(0, inner.Height()) - height / 2;
  return {x, x + width - 1, y, y + height - 1};
}

}  // namespace velta::facts_check
