#include "lib/windows/rect.h"

#include <algorithm>

namespace velta {

namespace {

struct RectState {
  Int16 tolerance = 1;
};

RectState rects;

// v in [lo, hi], computed without 16-bit overflow.
bool In(int v, int lo, int hi) { return lo <= v && v <= hi; }

// An x edge of B (moved inward by m) lies in A's x range and a y edge of A
// lies in B's y range.
bool EdgeOfBInA(const Rect& a, const Rect& b, int m) {
  const bool bxInA = In(b.x1 + m, a.x1, a.x2) || In(b.x2 - m, a.x1, a.x2);
  const bool ayInB = In(a.y1 + m, b.y1, b.y2) || In(a.y2 - m, b.y1, b.y2);
  return bxInA && ayInB;
}

// Both x edges and both y edges of B, moved inward by m, lie in A.
bool InnerCornersOfBInA(const Rect& a, const Rect& b, int m) {
  return In(b.x1 + m, a.x1, a.x2) && In(b.x2 - m, a.x1, a.x2) && In(b.y1 + m, a.y1, a.y2) &&
         In(b.y2 - m, a.y1, a.y2);
}

}  // namespace

void InitRectangles() { rects = RectState{}; }

Int16 OverlapTolerance() { return rects.tolerance; }
void SetOverlapTolerance(Int16 m) { rects.tolerance = m; }

void ClearRect(Rect& r) { r = Rect{}; }

void SetRect(Rect& r, Int16 x1, Int16 y1, Int16 x2, Int16 y2) { r = Rect{x1, x2, y1, y2}; }

bool RectsOverlap(const Rect& a, const Rect& b) {
  const int m = rects.tolerance;
  return EdgeOfBInA(a, b, m) || EdgeOfBInA(b, a, m) || InnerCornersOfBInA(a, b, m) ||
         InnerCornersOfBInA(b, a, m);
}

bool RectInside(const Rect& a, const Rect& b) {
  return a.x1 >= b.x1 && a.x2 <= b.x2 && a.y1 >= b.y1 && a.y2 <= b.y2;
}

Rect RectIntersection(const Rect& a, const Rect& b) {
  return Rect{std::max(a.x1, b.x1), std::min(a.x2, b.x2), std::max(a.y1, b.y1), std::min(a.y2, b.y2)};
}

bool RectEmpty(const Rect& r) { return r.x1 > r.x2 || r.y1 > r.y2; }

}  // namespace velta
