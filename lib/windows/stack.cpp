/*
 * Keeps the stack of windows, bottom first, and decides what must be saved, redrawn or put back
 * when one is shown, hidden, closed or reshaped. The shared state wm holds the stack, the current
 * window and the records that OpenWindow owns. Show does the central work: it saves what lies
 * under the window, raises it, brings back or redraws its contents and makes it current.
 * HideWindow undoes this on the screen but leaves the window in the stack; ReleaseWindow also
 * unlinks it and frees its frame. Operations that disturb the selection remember the current
 * window and select it again at the end.
 */
#include "lib/windows/stack.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/stack_state.h"
#include "lib/windows/swap.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

using driver::FillPattern;
using driver::Handle;
using driver::kSolidPattern;
using platform::TheHost;

namespace stack_detail {

WindowManagerState wm;

// Small helpers

Int16 ToInt16(int v) {
  // Out-of-range values stop at the limit instead of wrapping: 40000 becomes 32767, where a plain
  // cast would give -25536.
  return static_cast<Int16>(std::clamp<int>(v, std::numeric_limits<Int16>::min(), std::numeric_limits<Int16>::max()));
}

// The pointer is hidden while a window operation draws; EndDrawing shows it
// again only if it was shown.
bool BeginDrawing() {
  // Calls may nest: an inner operation finds the pointer hidden already and gets false, so the
  // outermost EndDrawing is the one that shows it again.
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

}  // namespace stack_detail

using namespace stack_detail;

namespace {

void Unlink(WindowRecord& w) {
  auto it = NodeOf(w);
  if (it == wm.stack.end()) return;
  wm.stack.erase(it);
  TheHost().heap.Release(kStackNodeSize);
}

// Records that a caller owns, such as one inside a CommandField, are not in wm.opened and are left
// alone. For the others, w is dangling after this call.
void FreeOpenedRecord(WindowRecord* w) {
  auto it = std::find_if(wm.opened.begin(), wm.opened.end(), [w](const auto& p) { return p.get() == w; });
  if (it == wm.opened.end()) return;
  wm.opened.erase(it);
  TheHost().heap.Release(kWindowRecordSize);
}

bool Show(WindowRecord& w, bool mayRefuse);

}  // namespace

void NoRedraw() {}

// Start-up and settings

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

// Colours, font and shadow are copied from the settings in force now, so later changes do not
// reach this record. The frame pointer is overwritten without being disposed, so a record that has
// a frame must go through ReleaseWindow first.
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

// A negative colour keeps the present one, while the pattern is replaced on every call: text -1
// and back 3 change the background colour alone.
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

// The stack operations

void OpenWindow(std::string_view title, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  TheHost().heap.Allocate(kWindowRecordSize);
  WindowRecord& w = *wm.opened.emplace_back(std::make_unique<WindowRecord>());
  InitWindowRecord(w);
  DefineWindow(w, title, x, y, width, height, ok);
  // A window that cannot be drawn for lack of memory fails as one that
  // cannot be made: the caller's warning follows.
  if (ok && !Show(w, true)) {
    // Show may have put the record in the stack already, so it has to be unlinked here before
    // FreeOpenedRecord destroys it.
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
  // The back of the list is the top of the stack, so the reverse search finds the uppermost window
  // still visible.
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
  // During a redraw pass, a visible window that is partly covered is repainted where it stands.
  // Returning before Raise and MakeCurrent keeps the pass from changing the stacking order.
  if (wm.redrawInProgress && w.visible && OverlappedFromAbove(w)) {
    RedrawInPlace(w);
    EndDrawing(pointer);
    return true;
  }
  SelectFrame(w);
  const bool visibleBefore = w.visible;
  bool lifted = false;
  // An intact visible window, or one that overlaps no other visible window, skips this block.
  // Without a saved background, HideWindow later fills the rectangle with the screen colour.
  // LiftOff may change w.visible, which is why the flag is read again.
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
  // The test comes after SwapOutBackground because the saved background uses up memory that
  // drawing also needs. On refusal wm.current is still the previous window, so its flag is set
  // again; output stays on w's frame until ReleaseWindow selects the previous window or the
  // screen.
  if (mayRefuse && !w.visible && !DrawingModeAvailable()) {
    if (previous != nullptr) previous->isCurrent = true;
    EndDrawing(pointer);
    return false;
  }
  // Saved contents are fetched when the image on the screen is not intact. If they come back, the
  // second argument of Redraw below is false, even for a window that was hidden or lifted.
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

// Windows above are lifted first and restored last, so that the area under w can be repaired
// without them in the way. If w was current, nothing is remembered and the screen is left
// selected; CloseWindow then picks the next window itself.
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

// Hiding comes first because it needs the frame and the saved background. DisposeWindowVar must
// run before InitWindowRecord, which resets the record and clears defined, so a second release
// does nothing. Title, colours and rectangle are lost, which is why ReshapeWindow keeps them
// aside.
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
  // The rectangle includes the shadow's height, but Place and DefineWindow take the height without
  // it: rows 10 to 109 with a shadow height of 8 give a kept height of 92.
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
    // The window is brought to the front so that its interior can be copied uncovered, and the
    // copy must be taken before HideWindow removes the image.
    if (!w.isCurrent) ShowWindow(w);
    grabbed = GrabInterior(w, ClampToScreen(p).AsRect(), interior);
    HideWindow(w);
  }
  ReleaseWindow(w);
  InitWindowRecord(w);
  PutBack(w, kept);
  // The position in p is final already. The anchors are set to left and bottom so that
  // DefineWindow does not shift it again, and the caller's anchors come back right after.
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
  // Margins go back to 0 so that the frame is drawn from the outer edge again; otherwise each new
  // title would put another border inside the old one. The steps below then shrink the interior
  // from the outside in, so their order matters.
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

// Queries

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
  // Leaves the shadow out: with x2 at 200 and a shadow width of 8 the result is 193.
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
