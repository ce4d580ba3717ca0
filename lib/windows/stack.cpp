#include "lib/windows/stack.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <list>
#include <memory>
#include <vector>

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/swap.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

using driver::FillPattern;
using driver::Handle;
using driver::kSolidPattern;
using platform::TheHost;

void NoRedraw() {}

namespace {

constexpr std::size_t kMaxTitle = 255;

using Stack = std::list<WindowRecord*>;  // bottom first

struct WindowManagerState {
  WindowRecord* current = nullptr;
  // Every window shown and not yet released; each node costs kStackNodeSize
  // on the heap.
  Stack stack;
  std::vector<WindowRecord*> redrawList;
  bool redrawInProgress = false;
  Byte horizontalAnchor = Anchor::Left;
  Byte verticalAnchor = Anchor::Bottom;
  Byte titleAlignment = Align::Centre;
  bool shadowForNew = false;
  Int16 shadowWidth = 3;
  Int16 shadowHeight = 3;
  NewWindowSettings colours;
  NewWindowSettings defaultColours;
  Handle defaultFont = 0;
  // The records made by OpenWindow, each costing kWindowRecordSize.
  std::list<std::unique_ptr<WindowRecord>> opened;
};

WindowManagerState wm;

// ---- small helpers

Int16 ToInt16(int v) {
  return static_cast<Int16>(std::clamp<int>(v, std::numeric_limits<Int16>::min(), std::numeric_limits<Int16>::max()));
}

// The pointer is hidden while a window operation draws; EndDrawing shows it
// again only if it was shown.
bool BeginDrawing() {
  const bool shown = PointerShown();
  if (shown) HidePointer();
  return shown;
}

void EndDrawing(bool pointerWasShown) {
  if (pointerWasShown) ShowPointer();
}

// Output into the window's interior. The fullScreen flag a remembered
// selection may have left on the frame does not apply to the window itself.
void SelectFrame(WindowRecord& w) {
  w.frame->fullScreen = false;
  SelectWindowVar(w.frame);
}

Stack::iterator NodeOf(const WindowRecord& w) {
  return std::find(wm.stack.begin(), wm.stack.end(), &w);
}

void Push(WindowRecord& w) {
  TheHost().heap.Allocate(kStackNodeSize);
  wm.stack.push_back(&w);
}

void Unlink(WindowRecord& w) {
  auto it = NodeOf(w);
  if (it == wm.stack.end()) return;
  wm.stack.erase(it);
  TheHost().heap.Release(kStackNodeSize);
}

void FreeOpenedRecord(WindowRecord* w) {
  auto it = std::find_if(wm.opened.begin(), wm.opened.end(), [w](const auto& p) { return p.get() == w; });
  if (it == wm.opened.end()) return;
  wm.opened.erase(it);
  TheHost().heap.Release(kWindowRecordSize);
}

void ShowOrDeselect(WindowRecord* w) {
  if (w != nullptr && w->defined) {
    ShowWindow(*w);
  } else {
    DeselectWindow();
  }
}

// Fills a rectangle of the current window in replace mode; colour and
// paint mode are kept.
void FillInColour(const FillPattern& pattern, Word colour, Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  const Word oldColour = GetColorIndex();
  const Byte oldMode = GetPaintMode();
  SetPaintMode(PaintMode::Replace);
  SetColorIndex(colour);
  FillBlock(pattern, x1, x2, y1, y2);
  SetPaintMode(oldMode);
  SetColorIndex(oldColour);
}

// ---- placement

struct Placement {
  int x, y, w, h;
  Rect AsRect() const { return Rect{ToInt16(x), ToInt16(x + w - 1), ToInt16(y), ToInt16(y + h - 1)}; }
};

int RoundToByteBoundary(int v) { return static_cast<int>(std::round(v / 8.0)) * 8; }

Placement Place(int x, int y, int w, int h, bool shadow) {
  if (shadow) h += wm.shadowHeight;
  if (wm.horizontalAnchor == Anchor::Centre) x -= w / 2;
  if (wm.horizontalAnchor == Anchor::Right) x = x - w + 1;
  if (wm.verticalAnchor == Anchor::Top) y = y - h + 1;
  if (wm.verticalAnchor == Anchor::Centre) y -= h / 2;
  return Placement{RoundToByteBoundary(x), y, RoundToByteBoundary(w), h};
}

// A size −k read as "up to coordinate k" from `from`, by the anchor of that
// axis in its horizontal form (Left the low edge, Right the high edge).
int SpanUpTo(int k, int from, Byte anchor) {
  switch (anchor) {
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

Placement ClampToScreen(Placement p) {
  const int xmin = XMin(), xmax = XMax(), ymin = YMin(), ymax = YMax();
  p.w = std::min(p.w, xmax - xmin + 1);
  p.h = std::min(p.h, ymax - ymin + 1);
  if (p.x < xmin) p.x = xmin;
  if (p.x + p.w - 1 > xmax) p.x = xmax - p.w + 1;
  if (p.y < ymin) p.y = ymin;
  if (p.y + p.h - 1 > ymax) p.y = ymax - p.h + 1;
  return p;
}

bool OverlapsAnyInStack(const Rect& r) {
  return std::any_of(wm.stack.begin(), wm.stack.end(), [&](const WindowRecord* p) { return RectsOverlap(p->rect, r); });
}

bool OverlapsAnotherVisible(const WindowRecord& w) {
  return std::any_of(wm.stack.begin(), wm.stack.end(),
                     [&](const WindowRecord* p) { return p != &w && p->visible && RectsOverlap(w.rect, p->rect); });
}

// ---- lifting the windows above a window off the screen and back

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

// ---- ShowWindow's parts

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

// The margins outside the shadow, on the frame selected.
void ShadowMargins(const WindowRecord& w) {
  bool ok = false;
  if (w.shadow) {
    AdjustFrame(0, wm.shadowWidth, wm.shadowHeight, 0, ok);
  }
}

// The title as it is written: unchanged when it is shorter than the strip
// holds "M"s and centred, otherwise justified to that many characters.
std::string TitleToWrite(const WindowRecord& w) {
  const int letterWidth = std::max<int>(1, CharWidth('M'));
  const int n = InnerWidth() / letterWidth;
  if (static_cast<int>(w.title.size()) < n && wm.titleAlignment == Align::Centre) return w.title;
  return JustifyText(wm.titleAlignment, w.title, n);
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

// Output state of a window that has just been drawn or selected for text.
void PrepareTextOutput(const WindowRecord& w) {
  SetColorIndex(w.textColour);
  SetBackground(w.pattern, w.backColour);
  const Word background = GetBackground();
  if (background <= 15 && BackgroundColour(background) != w.backColour) UseOpaqueText();
  SetKeySet(CommandKeySet());
  MoveTo(0, 0);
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

// ---- HideWindow's parts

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

// ---- ReshapeWindow's parts

struct KeptValues {
  std::string title;
  Handle font;
  Word textColour, backColour, frameColour, titleColour, titleBackColour;
  FillPattern pattern;
  bool shadow;
  RedrawProc redrawProc;
};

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

// Right and top edges as WindowRight and WindowTop would give them for a
// window at `r`.
int RightEdge(const Rect& r, bool shadow) { return shadow ? r.x2 - ShadowWidth() + 1 : r.x2; }
int BottomEdge(const Rect& r, bool shadow) { return shadow ? r.y1 + ShadowHeight() - 1 : r.y1; }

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

bool Show(WindowRecord& w, bool mayRefuse);

void PutInterior(Handle& picture) {
  SetFullScreen();
  const Byte mode = GetPaintMode();
  SetPaintMode(PaintMode::Replace);
  PutPicture(picture, static_cast<Int16>(WindowLeft() + 1), static_cast<Int16>(WindowBottom() + 1));
  SetPaintMode(mode);
  DisposePicture(picture);
}

}  // namespace

// ---- start-up and settings

void InitWindowManager() {
  wm = WindowManagerState{};
  auto c = LogicalColour;
  if (MaxColor() != 1) {
    wm.colours = NewWindowSettings{c(0), c(7), c(14), c(2), c(9), kSolidPattern};
  } else {
    wm.colours = NewWindowSettings{c(15), c(0), c(15), c(0), c(15), kSolidPattern};
  }
  wm.defaultColours = wm.colours;
  InitImageSwapping();
}

void InitWindowRecord(WindowRecord& w) {
  w.frame = nullptr;
  w.title.clear();
  w.font = wm.defaultFont;
  ClearRect(w.rect);
  w.redrawProc = NoRedraw;
  w.textColour = wm.colours.text;
  w.backColour = wm.colours.back;
  w.frameColour = wm.colours.frame;
  w.titleColour = wm.colours.titleText;
  w.titleBackColour = wm.colours.titleBack;
  w.pattern = wm.colours.pattern;
  w.contentsFile.clear();
  w.backgroundFile.clear();
  w.isCurrent = false;
  w.visible = false;
  w.intact = false;
  w.covered = true;
  w.contentsSaved = false;
  w.contentsInFile = false;
  w.backgroundSaved = false;
  w.backgroundInFile = false;
  w.shadow = wm.shadowForNew;
  w.defined = false;
}

void SetWindowAnchor(Byte horizontal, Byte vertical) {
  wm.horizontalAnchor = horizontal;
  wm.verticalAnchor = vertical;
}

void ResetWindowAnchor() { SetWindowAnchor(Anchor::Left, Anchor::Bottom); }

WindowAnchors CurrentWindowAnchors() { return {wm.horizontalAnchor, wm.verticalAnchor}; }

void SetTitleAlignment(Byte alignment) { wm.titleAlignment = alignment; }
void ResetTitleAlignment() { wm.titleAlignment = Align::Centre; }

void ShadowOn() { wm.shadowForNew = MaxColor() != 1; }
void ShadowOff() { wm.shadowForNew = false; }
void ShadowDefault() { wm.shadowForNew = false; }
Int16 ShadowWidth() { return wm.shadowWidth; }
Int16 ShadowHeight() { return wm.shadowHeight; }

void SetWindowColours(int text, int back, int titleText, int titleBack, int frame, const FillPattern& pattern) {
  auto take = [](int value, Word& colour) {
    if (value >= 0) colour = static_cast<Word>(value);
  };
  take(text, wm.colours.text);
  take(back, wm.colours.back);
  take(titleText, wm.colours.titleText);
  take(titleBack, wm.colours.titleBack);
  take(frame, wm.colours.frame);
  wm.colours.pattern = pattern;
}

NewWindowSettings NewWindowColours() { return wm.colours; }

void ResetWindowColours() { wm.colours = wm.defaultColours; }

void SetDefaultWindowFont(Handle font) { wm.defaultFont = font; }
Handle DefaultWindowFont() { return wm.defaultFont; }

// ---- placement

void FindFreePlace(Int16 width, Int16 height, bool& found, Int16& x, Int16& y) {
  found = false;
  const int step = std::max<int>(1, CharHeight());
  int cx = 0, cy = 0;
  for (;;) {
    const Placement p = Place(cx, cy, width, height, false);
    if (p.x + p.w - 1 > XMax()) {
      if (cx == 0) return;
      cx = 0;
      cy += step;
      continue;
    }
    if (p.y + p.h - 1 > YMax()) return;
    if (!OverlapsAnyInStack(p.AsRect())) {
      found = true;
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
  if (x == -1 || y == -1) {
    bool found = false;
    Int16 fx = 0, fy = 0;
    FindFreePlace(width, height, found, fx, fy);
    px = found ? fx : 0;
    py = found ? fy : 0;
  }
  int pw = width, ph = height;
  if (pw < 0) pw = SpanUpTo(-pw, px, wm.horizontalAnchor);
  if (ph < 0) ph = SpanUpTo(-ph, py, VerticalAsHorizontal(wm.verticalAnchor));
  const Placement p = ClampToScreen(Place(px, py, pw, ph, w.shadow));
  NewWindow(w.frame, ToInt16(p.x), ToInt16(p.y), ToInt16(p.w), ToInt16(p.h), ok);
  w.rect = p.AsRect();
  w.title = std::string(title.substr(0, kMaxTitle));
  w.defined = ok;
  ShowOrDeselect(remembered);
}

// ---- the stack operations

void OpenWindow(std::string_view title, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  TheHost().heap.Allocate(kWindowRecordSize);
  WindowRecord& w = *wm.opened.emplace_back(std::make_unique<WindowRecord>());
  InitWindowRecord(w);
  DefineWindow(w, title, x, y, width, height, ok);
  // A window that cannot be drawn for lack of memory fails as one that
  // cannot be made: the caller's warning follows.
  if (ok && !Show(w, true)) {
    ReleaseWindow(w);
    ok = false;
  }
  if (!ok) FreeOpenedRecord(&w);
}

void CloseWindow() {
  WindowRecord* w = wm.current;
  if (wm.stack.empty() || w == nullptr) return;
  HideWindow(*w);
  ReleaseWindow(*w);
  FreeOpenedRecord(w);
  auto top = std::find_if(wm.stack.rbegin(), wm.stack.rend(), [](const WindowRecord* p) { return p->visible; });
  ShowOrDeselect(top == wm.stack.rend() ? nullptr : *top);
}

void ShowWindow(WindowRecord& w) { Show(w, false); }

namespace {

// Whether the memory of a saved drawing mode can be had now; drawing a
// frame takes it, one mode at a time (the border, the title strip, the
// interior), and gives it back.
bool DrawingModeAvailable() {
  const bool active = SuspendPaintErrors();
  Handle mode = 0;
  GetWindMode(mode);
  const bool available = mode != 0;
  if (available) SetWindMode(mode);
  ResumePaintErrors(active);
  return available;
}

// ShowWindow; with `mayRefuse`, a window to be drawn anew that lacks the
// memory to be drawn once its background is saved is not drawn, and
// nothing on the screen changes (false): the window stays in the stack,
// neither visible nor current, for the caller to release.
bool Show(WindowRecord& w, bool mayRefuse) {
  if (!w.defined || w.frame == nullptr) return false;
  const bool pointer = BeginDrawing();
  if (w.isCurrent) {
    SelectFrame(w);
    wm.current = &w;
    EndDrawing(pointer);
    return true;
  }
  WindowRecord* const previous = wm.current;
  if (wm.current != nullptr) wm.current->isCurrent = false;
  if (wm.redrawInProgress && w.visible && OverlappedFromAbove(w)) {
    RedrawInPlace(w);
    EndDrawing(pointer);
    return true;
  }
  SelectFrame(w);
  const bool visibleBefore = w.visible;
  bool lifted = false;
  if (!(w.visible && w.intact) && OverlapsAnotherVisible(w)) {
    if (w.visible) {
      LiftOff(w);
      lifted = true;
    }
    if (!w.visible) {
      DiscardBackground(w);
      SwapOutBackground(w);
    }
  }
  Raise(w);
  if (mayRefuse && !w.visible && !DrawingModeAvailable()) {
    if (previous != nullptr) previous->isCurrent = true;
    EndDrawing(pointer);
    return false;
  }
  bool contentsBack = false;
  if (w.contentsSaved && !w.intact) contentsBack = SwapInContents(w);
  // A window that becomes current without a redraw still takes its own
  // text colour, or its text would come out in whatever was drawn last.
  if (!w.intact) Redraw(w, (!visibleBefore || lifted) && !contentsBack);
  else SetColorIndex(w.textColour);
  w.intact = true;
  w.visible = true;
  w.covered = false;
  MakeCurrent(w);
  MarkOthers(w);
  EndDrawing(pointer);
  return true;
}

}  // namespace

void HideWindow(WindowRecord& w) {
  if (!w.defined || w.frame == nullptr) return;
  const bool pointer = BeginDrawing();
  WindowRecord* remembered = wm.current == &w ? nullptr : wm.current;
  if (w.visible) {
    LiftWindowsAbove(w);
    SelectFrame(w);
    if (w.backgroundSaved) {
      SwapInBackground(w);
      RemarkWindowsBelow(w);
    } else {
      SetFullScreen();
      FillInColour(kSolidPattern, ScreenColor(), w.rect.x1, w.rect.x2, w.rect.y1, w.rect.y2);
      SelectFrame(w);
      RepaintWindowsBelow(w);
    }
    SelectFrame(w);
    RestoreWindowsAbove(w);
    w.backgroundSaved = false;
  }
  w.isCurrent = false;
  w.visible = false;
  w.intact = false;
  w.covered = true;
  DeselectWindow();
  RedrawListedWindows();
  ShowOrDeselect(remembered);
  EndDrawing(pointer);
}

void HideCurrentWindow() {
  if (wm.current != nullptr) HideWindow(*wm.current);
}

void ReleaseWindow(WindowRecord& w) {
  if (!w.defined) return;
  if (w.visible) HideWindow(w);
  WindowRecord* previous = wm.current == &w ? nullptr : wm.current;
  if (wm.current == &w) DeselectWindow();
  Unlink(w);
  DiscardBackground(w);
  DiscardContents(w);
  DisposeWindowVar(w.frame);
  InitWindowRecord(w);
  ShowOrDeselect(previous);
}

void DeselectWindow() {
  if (wm.current != nullptr) wm.current->isCurrent = false;
  wm.current = nullptr;
  SelectWindowVar(ScreenWindowVar());
}

void ClearWindow() {
  const bool pointer = BeginDrawing();
  if (WindowRecord* w = wm.current) {
    const Word colour = GetColorIndex();
    SetColorIndex(w->backColour);
    ClearFrame(w->pattern);
    SetColorIndex(colour);
  } else {
    ClearScreen();
  }
  EndDrawing(pointer);
}

void ReshapeWindow(WindowRecord& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  ok = false;
  if (!w.defined) return;
  const Rect present = w.rect;
  const int shadowHeight = w.shadow ? wm.shadowHeight : 0;
  const int keptWidth = present.x2 - present.x1 + 1;
  const int keptHeight = present.y2 - present.y1 + 1 - shadowHeight;
  Placement p = Place(x, y, width == -1 ? keptWidth : width, height == -1 ? keptHeight : height, w.shadow);
  if (x == -1) p.x = present.x1;
  if (y == -1) p.y = present.y1;
  if (p.AsRect() == present) {
    ok = true;
    return;
  }
  const bool pointer = BeginDrawing();
  WindowRecord* remembered = wm.current;
  const bool wasCurrent = remembered == &w;
  const KeptValues kept = Keep(w);
  const bool wasVisible = w.visible;
  Handle interior = 0;
  bool grabbed = false;
  if (wasVisible) {
    if (!w.isCurrent) ShowWindow(w);
    grabbed = GrabInterior(w, ClampToScreen(p).AsRect(), interior);
    HideWindow(w);
  }
  ReleaseWindow(w);
  InitWindowRecord(w);
  PutBack(w, kept);
  const Byte horizontal = wm.horizontalAnchor, vertical = wm.verticalAnchor;
  ResetWindowAnchor();
  DefineWindow(w, kept.title, ToInt16(p.x), ToInt16(p.y), ToInt16(p.w), ToInt16(p.h - shadowHeight), ok);
  SetWindowAnchor(horizontal, vertical);
  if (wasVisible && w.defined) {
    ShowWindow(w);
    if (grabbed) PutInterior(interior);
    SelectFrame(w);
  }
  if (interior != 0) DisposePicture(interior);
  if (!wasCurrent) ShowOrDeselect(remembered);
  EndDrawing(pointer);
}

void RetitleWindow(std::string_view title) {
  WindowRecord* w = wm.current;
  if (w == nullptr) return;
  w->title = std::string(title.substr(0, kMaxTitle));
  if (!w->visible || w->frame == nullptr) return;
  const bool pointer = BeginDrawing();
  SelectFrame(*w);
  bool ok = false;
  AdjustFrame(0, 0, 0, 0, ok);
  ShadowMargins(*w);
  SetPaintMode(PaintMode::Replace);
  SetColorIndex(w->frameColour);
  DrawBorder();
  if (!w->title.empty()) DrawTitle(*w);
  DrawSeparator(*w);
  SetTextArea(*w);
  SetColorIndex(w->textColour);
  MoveTo(0, 0);
  EndDrawing(pointer);
}

// ---- queries

WindowRecord* CurrentWindow() { return wm.current; }

int StackDepth() { return static_cast<int>(wm.stack.size()); }

WindowRecord* StackWindow(int indexFromBottom) {
  if (indexFromBottom < 0 || indexFromBottom >= StackDepth()) return nullptr;
  return *std::next(wm.stack.begin(), indexFromBottom);
}

Int16 WindowLeft() { return wm.current ? wm.current->rect.x1 : XMin(); }

Int16 WindowRight() {
  if (!wm.current) return XMax();
  const Rect& r = wm.current->rect;
  return wm.current->shadow ? static_cast<Int16>(r.x2 - wm.shadowWidth + 1) : r.x2;
}

Int16 WindowOuterBottom() { return wm.current ? wm.current->rect.y1 : YMin(); }

Int16 WindowBottom() {
  if (!wm.current) return YMin();
  const Rect& r = wm.current->rect;
  return wm.current->shadow ? static_cast<Int16>(r.y1 + wm.shadowHeight - 1) : r.y1;
}

Int16 WindowTop() { return wm.current ? wm.current->rect.y2 : YMax(); }

Int16 WindowHeight(const WindowRecord& w) { return w.frame ? w.frame->height : 0; }

bool MouseInCurrentWindow() {
  if (!wm.current) return false;
  const Rect& r = wm.current->rect;
  return MouseInScreenRect(r.x1, r.x2, r.y1, r.y2);
}

}  // namespace velta
