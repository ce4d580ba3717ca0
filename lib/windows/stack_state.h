// The window stack's shared state and the parts its three files share: the
// stack operations (stack.cpp), the placement of windows (stack_placement.cpp)
// and the repainting of the windows when one is shown, hidden or reshaped
// (stack_repaint.cpp). Only those files include it.
#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "lib/windows/rect.h"
#include "lib/windows/stack.h"
#include "platform/types.h"

namespace velta::stack_detail {

inline constexpr std::size_t kMaxTitle = 255;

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

extern WindowManagerState wm;

// Small helpers (stack.cpp)

Int16 ToInt16(int v);
bool BeginDrawing();
void EndDrawing(bool pointerWasShown);
void SelectFrame(WindowRecord& w);
Stack::iterator NodeOf(const WindowRecord& w);
void Push(WindowRecord& w);
void ShowOrDeselect(WindowRecord* w);
void FillInColour(const driver::FillPattern& pattern, Word colour, Int16 x1, Int16 x2, Int16 y1, Int16 y2);

// Placement (stack_placement.cpp)

struct Placement {
  int x, y, w, h;
  Rect AsRect() const { return Rect{ToInt16(x), ToInt16(x + w - 1), ToInt16(y), ToInt16(y + h - 1)}; }
};

// Where a window of w × h given at (x, y) stands, read by the anchors, with
// its x and width rounded to byte boundaries; a shadow adds to the height.
Placement Place(int x, int y, int w, int h, bool shadow);
Placement ClampToScreen(Placement p);
bool OverlapsAnotherVisible(const WindowRecord& w);

// Repainting (stack_repaint.cpp)

bool LiftWindowsAbove(WindowRecord& w);
void RestoreWindowsAbove(WindowRecord& w);
void LiftOff(WindowRecord& w);
void Raise(WindowRecord& w);
void ShadowMargins(const WindowRecord& w);
void DrawSeparator(const WindowRecord& w);
void DrawTitle(const WindowRecord& w);
void SetTextArea(const WindowRecord& w);
void MakeCurrent(WindowRecord& w);
void Redraw(WindowRecord& w, bool clearInterior);
bool OverlappedFromAbove(const WindowRecord& w);
void RedrawInPlace(WindowRecord& w);
void MarkOthers(const WindowRecord& w);
void RemarkWindowsBelow(const WindowRecord& hidden);
void RepaintWindowsBelow(const WindowRecord& hidden);
void RedrawListedWindows();

struct KeptValues {
  std::string title;
  Handle font;
  Word textColour, backColour, frameColour, titleColour, titleBackColour;
  FillPattern pattern;
  bool shadow;
  RedrawProc redrawProc;
};

KeptValues Keep(const WindowRecord& w);
void PutBack(WindowRecord& w, const KeptValues& k);
bool GrabInterior(const WindowRecord& w, const Rect& next, driver::Handle& picture);
void PutInterior(driver::Handle& picture);

}  // namespace velta::stack_detail
