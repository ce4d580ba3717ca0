// Screen rectangles of the window layer: pixel bounds x1 (left), x2 (right),
// y1 (bottom), y2 (top), all inclusive, y growing upward; and the overlap
// test with its tolerance, under which windows that share only their
// outermost pixel row or column do not overlap.
#pragma once
#include "platform/types.h"

namespace velta {

struct Rect {
  Int16 x1 = 0;
  Int16 x2 = 0;
  Int16 y1 = 0;
  Int16 y2 = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Whether the point (x, y) lies in r, its edges included.
inline bool Contains(const Rect& r, Int16 x, Int16 y) { return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2; }

// Start-up of the rectangles: the overlap tolerance becomes 1.
void InitRectangles();

// The tolerance m of RectsOverlap, in pixels.
Int16 OverlapTolerance();
void SetOverlapTolerance(Int16 m);

// All four coordinates 0.
void ClearRect(Rect& r);
// The arguments in this order, stored as x1, x2, y1, y2.
void SetRect(Rect& r, Int16 x1, Int16 y1, Int16 x2, Int16 y2);

// True when A and B overlap by more than the tolerance allows.
bool RectsOverlap(const Rect& a, const Rect& b);
// A lies wholly inside B.
bool RectInside(const Rect& a, const Rect& b);
// (max x1, min x2, max y1, min y2); empty when x1 > x2 or y1 > y2.
Rect RectIntersection(const Rect& a, const Rect& b);
bool RectEmpty(const Rect& r);

}  // namespace velta
