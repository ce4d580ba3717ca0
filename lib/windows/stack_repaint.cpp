// Repainting of the stacked windows: lifting the windows above a window off
// the screen and back, drawing a window shown, mending what a hidden window
// leaves, and keeping a reshaped window's interior.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/stack.h"
#include "lib/windows/stack_state.h"
#include "lib/windows/swap.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta::stack_detail {

using driver::FillPattern;
using driver::Handle;
using driver::kSolidPattern;

// Lifting the windows above a window off the screen and back

// Takes the visible windows above W that overlap it off the screen, top
// down: each one's image is saved and what lay under it put back. True when
// every one of them had that background, so that W is wholly on the screen
// afterwards.
bool LiftWindowsAbove(WindowRecord& w) {
  bool revealed = true;
  for (auto it = wm.stack.rbegin(); it != wm.stack.rend() && *it != &w; ++it) {
    WindowRecord& p = **it;
    if (!p.visible || !RectsOverlap(p.rect, w.rect)) continue;
    if (p.contentsSaved) SwapInContents(p);
    SwapOutContents(p);
    if (p.backgroundSaved) {
      revealed = SwapInBackground(p) && revealed;
    } else {
      revealed = false;
    }
  }
  return revealed;
}

void RestoreWindowsAbove(WindowRecord& w) {
  auto it = NodeOf(w);
  if (it == wm.stack.end()) return;
  for (++it; it != wm.stack.end(); ++it) {
    WindowRecord& p = **it;
    if (RectsOverlap(p.rect, w.rect) && p.contentsSaved && p.visible) SwapInContents(p);
  }
}

// ShowWindow's parts

namespace {

// In window coordinates of the whole window: a bottom strip from
// ShadowWidth to the right edge and a right strip from the bottom to
// ShadowHeight below the top, in colour 0.
void DrawShadow(const WindowRecord& w) {
  const Int16 width = static_cast<Int16>(w.rect.x2 - w.rect.x1);
  const Int16 height = static_cast<Int16>(w.rect.y2 - w.rect.y1);
  FillInColour(kSolidPattern, 0, wm.shadowWidth, width, 0, wm.shadowHeight);
  FillInColour(kSolidPattern, 0, static_cast<Int16>(width - wm.shadowWidth), width, 0,
               static_cast<Int16>(height - wm.shadowHeight));
}

// The title as it is written: unchanged when it is shorter than the strip
// holds "M"s and centred, otherwise justified to that many characters.
std::string TitleToWrite(const WindowRecord& w) {
  const int letterWidth = std::max<int>(1, CharWidth('M'));
  const int n = InnerWidth() / letterWidth;
  if (static_cast<int>(w.title.size()) < n && wm.titleAlignment == Align::Centre) return w.title;
  return JustifyText(wm.titleAlignment, w.title, n);
}

// Output state of a window that has just been drawn or selected for text.
void PrepareTextOutput(const WindowRecord& w) {
  SetColorIndex(w.textColour);
  SetBackground(w.pattern, w.backColour);
  const Word background = GetBackground();
  if (background <= 15 && BackgroundColour(background) != w.backColour) UseOpaqueText();
  SetKeySet(CommandKeySet());
  MoveTo(0, 0);
}

}  // namespace

// A visible, partly covered window that is to come on top: with the
// windows above it lifted, its image is saved when it lies wholly on the
// screen, and, when what lies under it is known, it is taken off the screen
// (no longer visible). The windows above are put back.
void LiftOff(WindowRecord& w) {
  if (LiftWindowsAbove(w)) SwapOutContents(w);
  if (w.backgroundSaved) {
    SwapInBackground(w);
    w.visible = false;
  }
  RestoreWindowsAbove(w);
}

void Raise(WindowRecord& w) {
  auto it = NodeOf(w);
  if (it == wm.stack.end()) {
    Push(w);
  } else if (std::next(it) != wm.stack.end() && !wm.redrawInProgress) {
    wm.stack.splice(wm.stack.end(), wm.stack, it);
  }
}

// The margins outside the shadow, on the frame selected.
void ShadowMargins(const WindowRecord& w) {
  bool ok = false;
  if (w.shadow) {
    AdjustFrame(0, wm.shadowWidth, wm.shadowHeight, 0, ok);
  }
}

// The inner frame grows back out over border and shadow on three sides and
// a border is drawn there again: below the title strip that is the line
// that separates it from the interior.
void DrawSeparator(const WindowRecord& w) {
  const int outer = FrameHeight();
  const int inner = InnerHeight();
  bool ok = false;
  if (w.shadow) {
    AdjustFrame(0, wm.shadowWidth, wm.shadowHeight, ToInt16(outer - inner - 1 - wm.shadowHeight), ok);
  } else {
    AdjustFrame(0, 0, 0, ToInt16(outer - inner - 1), ok);
  }
  SetColorIndex(w.frameColour);
  DrawBorder();
}

void DrawTitle(const WindowRecord& w) {
  SelectFont(w.font);
  SetColorIndex(w.titleColour);
  WriteTitle(TitleToWrite(w), w.titleBackColour);
}

// The text area: its left edge on the first byte boundary at least 2 pixels
// inside the window's left edge, the same margin on the right.
void SetTextArea(const WindowRecord& w) {
  const int boundary = static_cast<int>(std::ceil((w.rect.x1 + 2) / 8.0)) * 8;
  const Int16 m = ToInt16(boundary - w.rect.x1);
  const int outer = FrameHeight();
  const int inner = InnerHeight();
  bool ok = false;
  if (w.shadow) {
    AdjustFrame(m, m, static_cast<Int16>(wm.shadowHeight + 1), ToInt16(outer - inner - 1 - wm.shadowHeight), ok);
  } else {
    AdjustFrame(m, m, 1, ToInt16(outer - inner - 1), ok);
  }
}

void MakeCurrent(WindowRecord& w) {
  w.isCurrent = true;
  wm.current = &w;
}

// The full redraw of a window whose frame is selected; the interior is
// cleared only when `clearInterior`.
void Redraw(WindowRecord& w, bool clearInterior) {
  bool ok = false;
  AdjustFrame(0, 0, 0, 0, ok);
  if (w.shadow) {
    DrawShadow(w);
    ShadowMargins(w);
  }
  SetPaintMode(PaintMode::Replace);
  SetColorIndex(w.frameColour);
  DrawBorder();
  if (!w.title.empty()) {
    DrawTitle(w);
    if (InnerHeight() > 2) DrawSeparator(w);
  }
  if (clearInterior) {
    SetColorIndex(w.backColour);
    ClearFrame(w.pattern);
  }
  SelectFont(0);
  SetTextArea(w);
  PrepareTextOutput(w);
  if (w.redrawProc != nullptr && w.redrawProc != NoRedraw) {
    w.intact = true;
    w.covered = false;
    MakeCurrent(w);
    w.redrawProc();
  }
}

bool OverlappedFromAbove(const WindowRecord& w) {
  auto it = NodeOf(w);
  if (it == wm.stack.end()) return false;
  return std::any_of(std::next(it), wm.stack.end(),
                     [&](const WindowRecord* p) { return p->visible && RectsOverlap(p->rect, w.rect); });
}

// A window listed for a redraw keeps its place in the stack, so it is
// redrawn under the windows above it: they are lifted off, its frame is
// drawn again and they are put back on top.
void RedrawInPlace(WindowRecord& w) {
  LiftWindowsAbove(w);
  SelectFrame(w);
  Redraw(w, false);
  RestoreWindowsAbove(w);
  w.intact = false;
  MakeCurrent(w);
}

void MarkOthers(const WindowRecord& w) {
  for (WindowRecord* p : wm.stack) {
    if (p == &w) continue;
    if (RectsOverlap(p->rect, w.rect)) p->intact = false;
    if (RectInside(p->rect, w.rect)) p->covered = true;
  }
}

// HideWindow's parts

namespace {

bool InsideVisibleWindowAbove(Stack::iterator p, const Rect& area, const WindowRecord& hidden) {
  return std::any_of(std::next(p), wm.stack.end(), [&](const WindowRecord* r) {
    return r != &hidden && r->visible && RectInside(area, r->rect);
  });
}

// Screen coordinates, the whole screen selected.
void DrawScreenLine(const Rect& line, Word colour) {
  const Word oldColour = GetColorIndex();
  const Byte oldMode = GetPaintMode();
  SetPaintMode(PaintMode::Replace);
  SetColorIndex(colour);
  MoveTo(line.x1, line.y1);
  LineTo(line.x2, line.y2);
  SetPaintMode(oldMode);
  SetColorIndex(oldColour);
}

// The edge `shared` of window P that a hidden window touched (without
// overlapping it) has been filled over: its border line, or its shadow, is
// drawn again.
void RepairTouchedEdge(const WindowRecord& p, Rect shared) {
  const bool vertical = shared.x1 == shared.x2;
  const bool horizontal = shared.y1 == shared.y2;
  if ((vertical || horizontal) && !p.shadow) {
    DrawScreenLine(shared, p.frameColour);
    return;
  }
  if (vertical && shared.x1 == p.rect.x1) {
    shared.y1 = std::max<Int16>(shared.y1, static_cast<Int16>(p.rect.y1 + wm.shadowHeight));
    if (!RectEmpty(shared)) DrawScreenLine(shared, p.frameColour);
    return;
  }
  if (horizontal && shared.y1 == p.rect.y2) {
    shared.x2 = std::min<Int16>(shared.x2, static_cast<Int16>(p.rect.x2 - wm.shadowWidth));
    if (!RectEmpty(shared)) DrawScreenLine(shared, p.frameColour);
    return;
  }
  if (shared.x1 == p.rect.x1) shared.x1 = static_cast<Int16>(p.rect.x1 + wm.shadowWidth);
  if (shared.y2 == p.rect.y2) shared.y2 = static_cast<Int16>(p.rect.y2 - wm.shadowHeight);
  if (!RectEmpty(shared)) FillInColour(kSolidPattern, 0, shared.x1, shared.x2, shared.y1, shared.y2);
}

bool RectsTouch(const Rect& a, const Rect& b) {
  const Int16 tolerance = OverlapTolerance();
  SetOverlapTolerance(0);
  const bool touch = RectsOverlap(a, b);
  SetOverlapTolerance(tolerance);
  return touch;
}

}  // namespace

// After the background of `hidden` is back: a visible window is intact
// again when no visible window above it, other than the hidden one,
// overlaps it.
void RemarkWindowsBelow(const WindowRecord& hidden) {
  if (wm.stack.empty()) return;
  for (auto q = wm.stack.begin(); std::next(q) != wm.stack.end(); ++q) {
    WindowRecord& window = **q;
    if (!window.visible || &window == &hidden) continue;
    const bool overlapped = std::any_of(std::next(q), wm.stack.end(), [&](const WindowRecord* r) {
      return r != &hidden && r->visible && RectsOverlap(r->rect, window.rect);
    });
    if (!overlapped) {
      window.intact = true;
      window.covered = false;
    }
  }
}

// The hidden window had no saved background and its rectangle has been
// filled with the screen colour: the parts of the visible windows it
// overlapped are filled with their backgrounds (and the windows listed for
// a redraw), and the edges it only touched are drawn again. A part that a
// visible window higher in the stack covers is left to that window.
void RepaintWindowsBelow(const WindowRecord& hidden) {
  SetFullScreen();
  if (!wm.stack.empty()) wm.stack.back()->covered = false;
  for (auto it = wm.stack.begin(); it != wm.stack.end(); ++it) {
    WindowRecord& p = **it;
    if (&p == &hidden || !p.visible) continue;
    const Rect area = RectIntersection(hidden.rect, p.rect);
    if (RectEmpty(area) || InsideVisibleWindowAbove(it, area, hidden)) continue;
    if (RectsOverlap(p.rect, hidden.rect)) {
      FillInColour(p.pattern, p.backColour, area.x1, area.x2, area.y1, area.y2);
      wm.redrawList.push_back(&p);
    } else if (RectsTouch(p.rect, hidden.rect)) {
      RepairTouchedEdge(p, area);
    }
  }
}

void RedrawListedWindows() {
  wm.redrawInProgress = true;
  std::vector<WindowRecord*> list;
  list.swap(wm.redrawList);
  for (WindowRecord* p : list) ShowWindow(*p);
  wm.redrawInProgress = false;
}

// ReshapeWindow's parts

namespace {

// Right and top edges as WindowRight and WindowTop would give them for a
// window at `r`.
int RightEdge(const Rect& r, bool shadow) { return shadow ? r.x2 - ShadowWidth() + 1 : r.x2; }
int BottomEdge(const Rect& r, bool shadow) { return shadow ? r.y1 + ShadowHeight() - 1 : r.y1; }

}  // namespace

KeptValues Keep(const WindowRecord& w) {
  return KeptValues{w.title,       w.font,        w.textColour, w.backColour, w.frameColour,
                    w.titleColour, w.titleBackColour, w.pattern, w.shadow, w.redrawProc};
}

void PutBack(WindowRecord& w, const KeptValues& k) {
  w.font = k.font;
  w.textColour = k.textColour;
  w.backColour = k.backColour;
  w.frameColour = k.frameColour;
  w.titleColour = k.titleColour;
  w.titleBackColour = k.titleBackColour;
  w.pattern = k.pattern;
  w.shadow = k.shadow;
  w.redrawProc = k.redrawProc;
}

// Grabs the interior of the current window W, cut to what the window at
// `next` holds. False when nothing could be grabbed.
bool GrabInterior(const WindowRecord& w, const Rect& next, Handle& picture) {
  const int left = WindowLeft(), bottom = WindowBottom();
  const int x2 = std::min<int>(WindowRight() - 1, left + (RightEdge(next, w.shadow) - next.x1) - 1);
  const int y2 = std::min<int>(WindowTop() - 1, bottom + (next.y2 - BottomEdge(next, w.shadow)) - 1);
  SetFullScreen();
  const bool active = SuspendPaintErrors();
  bool ok = false;
  GetPicture(picture, ToInt16(left + 1), ToInt16(x2), ToInt16(bottom + 1), ToInt16(y2), ok);
  ResumePaintErrors(active);
  return ok;
}

void PutInterior(Handle& picture) {
  SetFullScreen();
  const Byte mode = GetPaintMode();
  SetPaintMode(PaintMode::Replace);
  PutPicture(picture, static_cast<Int16>(WindowLeft() + 1), static_cast<Int16>(WindowBottom() + 1));
  SetPaintMode(mode);
  DisposePicture(picture);
}

}  // namespace velta::stack_detail
