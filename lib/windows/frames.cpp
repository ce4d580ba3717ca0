/*
 * Keeps the WindowVar records and moves graphics output between a record's outer and inner window.
 * NewWindow makes both windows the same size; DrawBorder and WriteTitle then draw inside the inner
 * one and shrink it through AdjustFrame, so the order of those calls decides what ends up outside
 * what. They act on frames.current, so a window must be selected with SelectWindowVar before it is
 * decorated, cleared or saved. Saving and restoring images switches to the outer window and then
 * back to the inner one. Failures go through ReportWindowError, which returns to its caller while
 * error checking is suspended.
 */
#include "lib/windows/frames.h"

#include <list>
#include <string>

#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;
using driver::Handle;
using platform::TheHost;

namespace {

struct FrameState {
  // Every WindowVar made by NewWindow; a std::list keeps their addresses
  // stable while others come and go.
  std::list<WindowVar> windowVars;
  WindowVar screen;
  WindowVar* current = &screen;
};

FrameState frames;

struct ErrorText {
  Word code;
  std::string_view text;
};

constexpr ErrorText kErrorTexts[] = {
    {WindowError::kNoMemoryForWindowVar, "NewWindow: windowvariabel ryms ej"_cp437},
    {WindowError::kBadWindowDefinition, "NewWindow: Felaktig fönsterdef"_cp437},
    {WindowError::kWindowOffScreen, "MoveWindow: Fönster utanför skärm"_cp437},
    {WindowError::kSaveWindowNoMemory, "SaveWindow: Minne saknas"_cp437},
    {WindowError::kBadMargins, "AdjustFrame: Felaktiga parametrar"_cp437},
    {WindowError::kSaveBackgroundNoMemory, "SaveBackground: Minne saknas"_cp437},
    {WindowError::kBorderDoesNotFit, "DrawBorder: Ram ryms inte"_cp437},
    {WindowError::kTitleTooHigh, "WriteTitle: Titel för hög"_cp437},
    {WindowError::kTitleTooLong, "WriteTitle: Titel för lång"_cp437},
    {WindowError::kSetWorldFullScreen, "SetWorld: Får ej anropas i fullskärmsmod"_cp437},
    {WindowError::kBadWorldCoordinates, "SetWorld: Felaktiga världskoordinater"_cp437},
};

// Takes the heap bytes of a WindowVar only when the largest free block is
// larger than the record.
bool AllocateWindowVarMemory() {
  auto& heap = TheHost().heap;
  // A largest free block of exactly the record's size is refused too: 33 bytes fail, 34 are
  // enough.
  if (heap.MaxAvail() <= kWindowVarSize) return false;
  heap.Allocate(kWindowVarSize);
  return true;
}

void ReleaseWindowVarMemory() { TheHost().heap.Release(kWindowVarSize); }

// AdjustFrame with error checking off: its own report stays silent.
bool AdjustFrameQuietly(Int16 left, Int16 right, Int16 bottom, Int16 top) {
  // The old state is saved rather than assumed to be on, so a caller that has already suspended
  // checking finds it still off afterwards.
  const bool active = SuspendPaintErrors();
  bool ok = false;
  AdjustFrame(left, right, bottom, top, ok);
  ResumePaintErrors(active);
  return ok;
}

// Draws `picture` at the outer window's origin in replace mode, then
// disposes it; output goes to the interior afterwards.
void PutBackAndDispose(WindowVar& wv, Handle& picture) {
  SetWind(wv.outer);
  if (picture != 0) {
    Handle mode = 0;
    GetWindMode(mode);
    SetPaintMode(PaintMode::Replace);
    PutPicture(picture, 0, 0);
    DisposePicture(picture);
    SetWindMode(mode);
  }
  SetWind(wv.inner);
}

// Grabs the whole outer window into `picture` with error checking off.
// Returns whether checking was on, for the caller to switch it back.
bool GrabOuterQuietly(WindowVar& wv, Handle& picture, bool& ok) {
  SetWind(wv.outer);
  const bool active = SuspendPaintErrors();
  // The older picture goes first, which frees its memory for the new one; if the grab then fails,
  // the older image is gone as well.
  if (picture != 0) DisposePicture(picture);
  GetPicture(picture, 0, static_cast<Int16>(WindWidth() - 1), 0, static_cast<Int16>(WindHeight() - 1), ok);
  return active;
}

// The title is written over its strip without cell backgrounds, so that it
// looks the same whichever way text is being written; the way in force is
// put back afterwards.
void WriteOnStrip(std::string_view title) {
  const bool opaque = TextIsOpaque();
  if (opaque) UseTransparentText();
  WriteString(title);
  if (opaque) UseOpaqueText();
}

}  // namespace

std::string_view WindowErrorText(Word code) {
  for (const auto& e : kErrorTexts)
    if (e.code == code) return e.text;
  return {};
}

void ReportWindowError(Word code) {
  // With checking off control returns to the caller, which must therefore still clean up and pass
  // its failure on by itself.
  if (!PaintErrorsActive()) return;
  auto& host = TheHost();
  TextMode();
  host.StdWriteLine("\aFel " + std::to_string(code) + " (" + std::string(WindowErrorText(code)) + ")",
                    CodePage::Cp437);
  host.StdWrite("Tryck <Enter>", CodePage::Cp437);
  host.ConsoleReadLine();
  platform::Halt(1);
}

void InitWindowVars() {
  frames = FrameState{};
  if (!AllocateWindowVarMemory()) {
    ReportWindowError(WindowError::kNoMemoryForWindowVar);
    platform::Halt(1);
  }
  frames.screen.fullScreen = true;
  // The assignment above copied a temporary whose current pointed at its own screen, so the
  // pointer has to be aimed at the lasting object here.
  frames.current = &frames.screen;
}

WindowVar* ScreenWindowVar() { return &frames.screen; }

void NewWindow(WindowVar*& ref, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  // Checking stays off for the whole call, so both reports below return and the caller learns of a
  // failure from ok and ref.
  const bool active = SuspendPaintErrors();
  ok = false;
  ref = nullptr;
  if (!AllocateWindowVarMemory()) {
    ReportWindowError(WindowError::kNoMemoryForWindowVar);
    ResumePaintErrors(active);
    return;
  }
  WindowVar wv;
  NewWind(wv.outer, x, y, width, height, ok);
  if (ok) {
    wv.x = x;
    wv.y = y;
    wv.width = width;
    wv.height = height;
    NewWind(wv.inner, x, y, width, height, ok);
    if (!ok) DisposeWind(wv.outer);
  }
  if (!ok) {
    ReleaseWindowVarMemory();
    ReportWindowError(WindowError::kBadWindowDefinition);
    ResumePaintErrors(active);
    return;
  }
  ref = &frames.windowVars.emplace_back(wv);
  ResumePaintErrors(active);
}

void DisposeWindowVar(WindowVar*& ref) {
  if (ref == nullptr) return;
  WindowVar* wv = ref;
  ref = nullptr;
  // The search is by address: the screen record is not a list element, so passing it clears ref
  // and disposes nothing.
  auto it = frames.windowVars.begin();
  while (it != frames.windowVars.end() && &*it != wv) ++it;
  if (it == frames.windowVars.end()) return;
  DisposeWind(wv->outer);
  DisposeWind(wv->inner);
  if (wv->savedWindow != 0) DisposePicture(wv->savedWindow);
  if (wv->savedBackground != 0) DisposePicture(wv->savedBackground);
  // Keeps current from pointing at the erased element. Output is not switched here, so the caller
  // has to select a window next.
  if (frames.current == wv) frames.current = &frames.screen;
  frames.windowVars.erase(it);
  ReleaseWindowVarMemory();
}

void SelectWindowVar(WindowVar* wv) {
  if (wv == nullptr) wv = &frames.screen;
  if (wv->fullScreen) {
    SetFullScreen();
  } else {
    SetWind(wv->inner);
  }
  frames.current = wv;
}

WindowVar* RememberWindowVar() {
  frames.current->fullScreen = IsFullScreen();
  return frames.current;
}

WindowVar* CurrentWindowVar() { return frames.current; }

// The margins count from the outer window and replace the ones in force, so a caller that shrinks
// the interior passes the old margin plus its step. For a window 200 by 100, the arguments 1, 1,
// 1, 15 give an interior of 198 by 84.
void AdjustFrame(Int16 left, Int16 right, Int16 bottom, Int16 top, bool& ok) {
  WindowVar& wv = *frames.current;
  ok = false;
  const int innerWidth = wv.width - left - right;
  const int innerHeight = wv.height - bottom - top;
  if (left < 0 || right < 0 || bottom < 0 || top < 0 || innerWidth < 0 || innerHeight < 0) {
    ReportWindowError(WindowError::kBadMargins);
  } else {
    // The outer window is selected to read its position; full-screen output follows because the
    // inner window's new place is given in screen pixels.
    SetWind(wv.outer);
    const Int16 wx = WindX();
    const Int16 wy = WindY();
    SetFullScreen();
    const bool active = SuspendPaintErrors();
    AdjustWind(wv.inner, static_cast<Int16>(wx + left), static_cast<Int16>(wy + bottom),
               static_cast<Int16>(innerWidth), static_cast<Int16>(innerHeight), ok);
    ResumePaintErrors(active);
    if (ok) {
      wv.leftMargin = left;
      wv.rightMargin = right;
      wv.bottomMargin = bottom;
      wv.topMargin = top;
    } else {
      ReportWindowError(WindowError::kBadMargins);
    }
  }
  SetWind(wv.inner);
}

// With an interior of 200 by 100 the line runs between the corners (0, 0) and (199, 99), and 198
// by 98 is left inside it. A side of 1 pixel or less is refused before anything is drawn.
void DrawBorder() {
  const WindowVar& wv = *frames.current;
  const Int16 w = InnerWidth();
  const Int16 h = InnerHeight();
  bool ok = false;
  if (w > 1 && h > 1) {
    Handle mode = 0;
    GetWindMode(mode);
    SetPaintMode(PaintMode::Replace);
    MoveTo(0, 0);
    LineTo(static_cast<Int16>(w - 1), 0);
    LineTo(static_cast<Int16>(w - 1), static_cast<Int16>(h - 1));
    LineTo(0, static_cast<Int16>(h - 1));
    LineTo(0, 0);
    SetWindMode(mode);
    ok = AdjustFrameQuietly(static_cast<Int16>(wv.leftMargin + 1), static_cast<Int16>(wv.rightMargin + 1),
                            static_cast<Int16>(wv.bottomMargin + 1), static_cast<Int16>(wv.topMargin + 1));
  }
  if (!ok) ReportWindowError(WindowError::kBorderDoesNotFit);
}

// With an interior of 198 by 98, a font 14 high and a title 80 wide, b is 84, the strip covers
// rows 84 to 97 and the text starts at column 59. Both size checks come before the first drawing
// step, so a refused title leaves the screen untouched.
void WriteTitle(std::string_view title, Word stripColour) {
  const WindowVar& wv = *frames.current;
  const Int16 innerWidth = InnerWidth();
  const Int16 innerHeight = InnerHeight();
  const int b = innerHeight - CharHeight();
  if (b < 0) {
    ReportWindowError(WindowError::kTitleTooHigh);
    return;
  }
  int t = 0;
  for (char ch : title) t += CharWidth(static_cast<Byte>(ch));
  const int c = (innerWidth - t) / 2;
  // The division truncates toward zero, so c turns negative once the title is at least two pixels
  // wider than the interior.
  if (c < 0) {
    ReportWindowError(WindowError::kTitleTooLong);
    return;
  }
  Handle mode = 0;
  GetWindMode(mode);
  SetViewPort(0, static_cast<Int16>(innerWidth - 1), static_cast<Int16>(b), static_cast<Int16>(innerHeight - 1));
  SetPaintMode(PaintMode::Replace);
  SetColorIndex(stripColour);
  ClearViewPort();
  SetWindMode(mode);
  MoveTo(static_cast<Int16>(c), static_cast<Int16>(CharBase() + b));
  WriteOnStrip(title);
  if (!AdjustFrameQuietly(wv.leftMargin, wv.rightMargin, wv.bottomMargin,
                          static_cast<Int16>(wv.topMargin + CharHeight()))) {
    ReportWindowError(WindowError::kTitleTooHigh);
  }
}

void ClearFrame(const driver::FillPattern& pattern) {
  Handle mode = 0;
  GetWindMode(mode);
  SetPaintMode(PaintMode::Replace);
  FillBlock(pattern, 0, static_cast<Int16>(WindWidth() - 1), 0, static_cast<Int16>(WindHeight() - 1));
  SetBackground(pattern, GetColorIndex());
  SetWindMode(mode);
}

void SaveWindow(bool& ok) {
  WindowVar& wv = *frames.current;
  const bool active = GrabOuterQuietly(wv, wv.savedWindow, ok);
  // Checking is resumed before the report, so a failed grab can end the program here;
  // SaveBackground reports first and leaves the failure to its caller.
  ResumePaintErrors(active);
  SetWind(wv.inner);
  if (!ok) ReportWindowError(WindowError::kSaveWindowNoMemory);
}

void SaveBackground(bool& ok) {
  WindowVar& wv = *frames.current;
  const bool active = GrabOuterQuietly(wv, wv.savedBackground, ok);
  if (!ok) ReportWindowError(WindowError::kSaveBackgroundNoMemory);
  ResumePaintErrors(active);
  SetWind(wv.inner);
}

void RestoreWindow() {
  WindowVar& wv = *frames.current;
  PutBackAndDispose(wv, wv.savedWindow);
}

void RestoreBackground() {
  WindowVar& wv = *frames.current;
  PutBackAndDispose(wv, wv.savedBackground);
}

void DisposeBackground() {
  WindowVar& wv = *frames.current;
  if (wv.savedBackground != 0) DisposePicture(wv.savedBackground);
}

Int16 FrameX() { return frames.current->x; }
Int16 FrameY() { return frames.current->y; }
Int16 FrameWidth() { return frames.current->width; }
Int16 FrameHeight() { return frames.current->height; }

// Worked out from the stored margins, which AdjustFrame updates after a successful change, so the
// result does not depend on which window has the output.
Int16 InnerWidth() {
  const WindowVar& wv = *frames.current;
  return static_cast<Int16>(wv.width - wv.leftMargin - wv.rightMargin);
}

Int16 InnerHeight() {
  const WindowVar& wv = *frames.current;
  return static_cast<Int16>(wv.height - wv.bottomMargin - wv.topMargin);
}

}  // namespace velta
