// The frame layer between the window manager and the graphics operations:
// a WindowVar is a pair of graphics-layer windows for one screen window, the
// outer one covering the whole window and the inner one the interior left
// after borders and the title strip. Borders and titles are drawn by
// shrinking the inner window step by step. The layer also grabs and restores
// the window's own image and the image under it, selects which WindowVar
// receives output, and reports its failures with Swedish messages that end
// the program.
//
// Coordinates are screen pixels, origin lower left, y upward. All operations
// but NewWindow, DisposeWindowVar and the selection pair act on the current
// WindowVar; after each one output goes to its interior.
#pragma once
#include <string_view>

#include "driver/driver.h"
#include "platform/types.h"

namespace velta {

struct WindowVar {
  bool fullScreen = false;  // selecting it sends output to the whole screen
  driver::Handle outer = 0;
  Int16 x = 0;  // screen position of the outer window's lower-left corner
  Int16 y = 0;
  Int16 width = 0;
  Int16 height = 0;
  driver::Handle inner = 0;
  Int16 rightMargin = 0;
  Int16 leftMargin = 0;
  Int16 bottomMargin = 0;
  Int16 topMargin = 0;
  driver::Handle savedWindow = 0;
  driver::Handle savedBackground = 0;
};

// Heap bytes a WindowVar costs.
inline constexpr std::size_t kWindowVarSize = 33;

// The window-layer error codes.
namespace WindowError {
inline constexpr Word kNoMemoryForWindowVar = 120;
inline constexpr Word kBadWindowDefinition = 121;
inline constexpr Word kWindowOffScreen = 122;
inline constexpr Word kSaveWindowNoMemory = 123;
inline constexpr Word kBadMargins = 124;
inline constexpr Word kSaveBackgroundNoMemory = 125;
inline constexpr Word kBorderDoesNotFit = 130;
inline constexpr Word kTitleTooHigh = 135;
inline constexpr Word kTitleTooLong = 136;
inline constexpr Word kSetWorldFullScreen = 140;
inline constexpr Word kBadWorldCoordinates = 141;
}  // namespace WindowError

// The Swedish text of a window-layer error code (code page 437); empty for
// any other code.
std::string_view WindowErrorText(Word code);
// While graphics error checking is on: text screen, bell, "Fel <code> (<text>)",
// "Tryck <Enter>", waits for Enter and ends the program with exit code 1.
// Does nothing while checking is off.
void ReportWindowError(Word code);

// Start-up: creates the screen WindowVar (fullScreen set) and makes it
// current. Without memory for it: report 120 and exit code 1.
void InitWindowVars();
// The screen WindowVar made by InitWindowVars.
WindowVar* ScreenWindowVar();

// Creates the record and both graphics-layer windows at (x, y), width ×
// height. On failure ok is false and `ref` is none; nothing is left behind.
void NewWindow(WindowVar*& ref, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok);
// Disposes both graphics-layer windows and both saved pictures, frees the
// record and sets `ref` (the reference a WindowRecord holds) to none.
void DisposeWindowVar(WindowVar*& ref);

// fullScreen set: output to the whole screen; otherwise to the inner window.
// The WindowVar becomes current.
void SelectWindowVar(WindowVar* wv);
// The current WindowVar, with IsFullScreen stored in its fullScreen flag, so
// that SelectWindowVar of it later restores the output exactly.
WindowVar* RememberWindowVar();
WindowVar* CurrentWindowVar();

// Margins of the inner window from the outer window's edges, in pixels.
void AdjustFrame(Int16 left, Int16 right, Int16 bottom, Int16 top, bool& ok);
// A one-pixel rectangle along the inner window's edge in the current colour;
// every margin moves in by 1 (130 when it does not fit).
void DrawBorder();
// The title centred on a strip of `stripColour` at the top of the inner
// window, in the current colour and font; the top margin moves down by the
// strip (135 too high, 136 too long).
void WriteTitle(std::string_view title, Word stripColour);
// Fills the inner window with the pattern in the current colour and makes
// it the window's background.
void ClearFrame(const driver::FillPattern& pattern);

// The outer window's image into savedWindow (123 on failure) and back.
void SaveWindow(bool& ok);
void RestoreWindow();
// The same for savedBackground (the failure is reported while checking is
// off, so never shown).
void SaveBackground(bool& ok);
void RestoreBackground();
void DisposeBackground();

Int16 FrameX();
Int16 FrameY();
Int16 FrameWidth();
Int16 FrameHeight();
Int16 InnerWidth();
Int16 InnerHeight();

}  // namespace velta
