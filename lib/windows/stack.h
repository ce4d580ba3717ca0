// The window manager: overlapping, framed windows on the graphics screen.
// It places windows (anchors, rounding to byte boundaries), keeps every shown
// window in the window stack (most recently raised on top), saves what lies
// under a window shown over others and puts it back when the window is
// hidden, lifts windows off and puts them back when a window below changes,
// and keeps one current window, into whose interior all output goes.
//
// Coordinates are screen pixels, origin lower left, y upward. Every
// operation that draws hides the mouse pointer while it works.
#pragma once
#include <string>
#include <string_view>

#include "driver/driver.h"
#include "lib/windows/frames.h"
#include "lib/windows/rect.h"
#include "platform/types.h"

namespace velta {

using RedrawProc = void (*)();
// The default redrawProc.
void NoRedraw();

// A window. The record may be embedded at the front of a larger record.
struct WindowRecord {
  WindowVar* frame = nullptr;  // made by DefineWindow
  std::string title;           // at most 255 characters
  driver::Handle font = 0;     // of the title; 0 the built-in font
  Rect rect;                   // the whole window, shadow included
  RedrawProc redrawProc = NoRedraw;
  Word textColour = 0;
  Word backColour = 0;
  Word frameColour = 0;
  Word titleColour = 0;
  Word titleBackColour = 0;
  driver::FillPattern pattern = driver::kSolidPattern;
  std::string contentsFile;    // temporary file of the swapped-out image
  std::string backgroundFile;  // temporary file of the swapped-out background
  bool isCurrent = false;
  bool visible = false;
  bool intact = false;   // on the screen and overlapped by no window shown later
  bool covered = true;   // wholly inside a window shown later
  bool contentsSaved = false;
  bool contentsInFile = false;
  bool backgroundSaved = false;
  bool backgroundInFile = false;
  bool shadow = false;
  bool defined = false;  // frame exists
};

// Heap bytes of a record made by OpenWindow and of a stack node.
inline constexpr std::size_t kWindowRecordSize = 331;
inline constexpr std::size_t kStackNodeSize = 12;

// Start-up, after the coordinates, frames, keyboard and mouse and the text
// utilities: empty stack, defaults, colours for the screen type, then the
// start-up of image swapping.
void InitWindowManager();

// Fills a record with the new-window settings of the moment.
void InitWindowRecord(WindowRecord& w);
// Places the window (x or y −1: the first free place; width or height −k:
// up to coordinate k), creates its frame and stores title and rect. A
// defined record is released first. ok is false when the frame cannot be
// made.
void DefineWindow(WindowRecord& w, std::string_view title, Int16 x, Int16 y, Int16 width, Int16 height,
                  bool& ok);
// A new record, defined and, when ok, shown as the current window.
void OpenWindow(std::string_view title, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok);
// Hides, releases and frees the current window (made by OpenWindow), then
// shows the topmost visible window, or deselects. Nothing without a current
// window.
void CloseWindow();
// Makes the window visible, topmost and current.
void ShowWindow(WindowRecord& w);
// Takes the window off the screen; the stack keeps it.
void HideWindow(WindowRecord& w);
void HideCurrentWindow();
// Takes a defined window out of the stack, disposes its frame and
// initialises the record again.
void ReleaseWindow(WindowRecord& w);
// No window current; output to the whole screen.
void DeselectWindow();
// The interior of the current window in its background, or the screen.
void ClearWindow();
// Moves and/or resizes a window; −1 keeps a value.
void ReshapeWindow(WindowRecord& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok);
// New title of the current window, border and title redrawn.
void RetitleWindow(std::string_view title);

// The window current now, or nullptr.
WindowRecord* CurrentWindow();
// The windows of the stack from the bottom (oldest) to the top.
int StackDepth();
WindowRecord* StackWindow(int indexFromBottom);

// Anchors: which point of a window its x and y give. Horizontally the
// Left edge, the Centre or the Right edge; vertically the Bottom edge, the
// Centre or the Top edge.
struct Anchor {
  enum : Byte { Left = 0, Centre = 1, Right = 2, Top = 3, Bottom = 4 };
};
void SetWindowAnchor(Byte horizontal, Byte vertical);
void ResetWindowAnchor();
struct WindowAnchors {
  Byte horizontal = Anchor::Left;
  Byte vertical = Anchor::Bottom;
};
WindowAnchors CurrentWindowAnchors();
// Align::Left, Align::Centre or Align::Right.
void SetTitleAlignment(Byte alignment);
void ResetTitleAlignment();
// Shadow for new windows: never on a two-colour screen.
void ShadowOn();
void ShadowOff();
void ShadowDefault();
Int16 ShadowWidth();
Int16 ShadowHeight();
// The colours and the interior pattern that new windows take.
struct NewWindowSettings {
  Word text = 0;
  Word back = 0;
  Word titleText = 0;
  Word titleBack = 0;
  Word frame = 0;
  driver::FillPattern pattern = driver::kSolidPattern;
};
NewWindowSettings NewWindowColours();
// New-window colours and pattern; −1 keeps a colour, the pattern is always
// taken.
void SetWindowColours(int text, int back, int titleText, int titleBack, int frame,
                      const driver::FillPattern& pattern);
void ResetWindowColours();
// The font copied into the records of new windows.
void SetDefaultWindowFont(driver::Handle font);
driver::Handle DefaultWindowFont();

// Edges of the current window; without one the screen's xmin, xmax, ymin,
// ymin, ymax.
Int16 WindowLeft();
Int16 WindowRight();
Int16 WindowOuterBottom();
Int16 WindowBottom();
Int16 WindowTop();
// Outer height of the window's frame (0 for an undefined record).
Int16 WindowHeight(const WindowRecord& w);
// The pointer lies in the current window's rect; false without one.
bool MouseInCurrentWindow();

// Where a window of width × height, read by the anchors, would stand free
// of every window in the stack; found is false when no place is free.
void FindFreePlace(Int16 width, Int16 height, bool& found, Int16& x, Int16& y);

}  // namespace velta
