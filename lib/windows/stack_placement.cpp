// Placement of windows: anchors, byte boundaries, the screen's edges and
// the free place for a window.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/stack.h"
#include "lib/windows/stack_state.h"

namespace velta {

namespace stack_detail {

namespace {

// Turns a requested position and size into the rectangle a window gets on the screen. DefineWindow
// settles the position first, by a search if asked, then converts negative sizes, and passes the
// result through Place, which applies the anchors and rounds to multiples of 8, and ClampToScreen.
// Anchors, shadow height and the stack come from the shared wm state.
int RoundToByteBoundary(int v) { return static_cast<int>(std::round(v / 8.0)) * 8; }

// A size −k read as "up to coordinate k" from `from`, by the anchor of that
// axis in its horizontal form (Left the low edge, Right the high edge).
int SpanUpTo(int k, int from, Byte anchor) {
  switch (anchor) {
    // The distance is mirrored about the centre: from 100 down to 50 gives 101, which Place
    // centres back to a left edge of 50.
    case Anchor::Centre: return k < from ? 2 * (from - k) + 1 : 2 * (k - from + 1) + 1;
    case Anchor::Right: return from - k + 1;
    default: return k - from + 1;
  }
}

Byte VerticalAsHorizontal(Byte vertical) {
  switch (vertical) {
    case Anchor::Centre: return Anchor::Centre;
    case Anchor::Top: return Anchor::Right;
    default: return Anchor::Left;
  }
}

// Hidden windows count too, since the stack keeps them and visible is not tested.
bool OverlapsAnyInStack(const Rect& r) {
  return std::any_of(wm.stack.begin(), wm.stack.end(), [&](const WindowRecord* p) { return RectsOverlap(p->rect, r); });
}

}  // namespace

Placement Place(int x, int y, int w, int h, bool shadow) {
  // Added before the anchors are applied, so a Top or Centre anchor refers to the height with
  // shadow.
  if (shadow) h += wm.shadowHeight;
  if (wm.horizontalAnchor == Anchor::Centre) x -= w / 2;
  if (wm.horizontalAnchor == Anchor::Right) x = x - w + 1;
  if (wm.verticalAnchor == Anchor::Top) y = y - h + 1;
  if (wm.verticalAnchor == Anchor::Centre) y -= h / 2;
  // Position and width round separately: x 13 and width 100 become 16 and 104.
  return Placement{RoundToByteBoundary(x), y, RoundToByteBoundary(w), h};
}

Placement ClampToScreen(Placement p) {
  const int xmin = XMin(), xmax = XMax(), ymin = YMin(), ymax = YMax();
  // Sizes are cut first; only then can the shift from the far edge not push the near edge off the
  // screen.
  p.w = std::min(p.w, xmax - xmin + 1);
  p.h = std::min(p.h, ymax - ymin + 1);
  if (p.x < xmin) p.x = xmin;
  if (p.x + p.w - 1 > xmax) p.x = xmax - p.w + 1;
  if (p.y < ymin) p.y = ymin;
  if (p.y + p.h - 1 > ymax) p.y = ymax - p.h + 1;
  return p;
}

bool OverlapsAnotherVisible(const WindowRecord& w) {
  return std::any_of(wm.stack.begin(), wm.stack.end(),
                     [&](const WindowRecord* p) { return p != &w && p->visible && RectsOverlap(w.rect, p->rect); });
}

}  // namespace stack_detail

using namespace stack_detail;

void FindFreePlace(Int16 width, Int16 height, bool& found, Int16& x, Int16& y) {
  found = false;
  const int step = std::max<int>(1, CharHeight());
  int cx = 0, cy = 0;
  for (;;) {
    const Placement p = Place(cx, cy, width, height, false);
    if (p.x + p.w - 1 > XMax()) {
      // Too wide even at the start of a row, so no higher row can help; without this exit the loop
      // would not end.
      if (cx == 0) return;
      cx = 0;
      cy += step;
      continue;
    }
    if (p.y + p.h - 1 > YMax()) return;
    if (!OverlapsAnyInStack(p.AsRect())) {
      found = true;
      // The anchor point is returned, not the lower-left corner, because DefineWindow sends it
      // through Place again.
      x = ToInt16(cx);
      y = ToInt16(cy);
      return;
    }
    cx += 8;
  }
}

void DefineWindow(WindowRecord& w, std::string_view title, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  // The window being defined is remembered too: defined again, it is shown
  // again in its new place.
  WindowRecord* remembered = wm.current;
  DeselectWindow();
  if (w.defined) ReleaseWindow(w);
  int px = x, py = y;
  // A single −1 gives up both coordinates.
  if (x == -1 || y == -1) {
    bool found = false;
    Int16 fx = 0, fy = 0;
    FindFreePlace(width, height, found, fx, fy);
    px = found ? fx : 0;
    py = found ? fy : 0;
  }
  int pw = width, ph = height;
  // Needs the final px, since the span is measured from it.
  if (pw < 0) pw = SpanUpTo(-pw, px, wm.horizontalAnchor);
  if (ph < 0) ph = SpanUpTo(-ph, py, VerticalAsHorizontal(wm.verticalAnchor));
  const Placement p = ClampToScreen(Place(px, py, pw, ph, w.shadow));
  NewWindow(w.frame, ToInt16(p.x), ToInt16(p.y), ToInt16(p.w), ToInt16(p.h), ok);
  w.rect = p.AsRect();
  w.title = std::string(title.substr(0, kMaxTitle));
  w.defined = ok;
  ShowOrDeselect(remembered);
}

}  // namespace velta
