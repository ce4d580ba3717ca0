// The graphics layer: one small routine per graphics operation, all passing
// through one common entry with the operation's number, which clears and
// records the last error and hands a non-zero code to the error procedure.
// Also the memory interface through which the driver borrows the heap, the
// routing of the standard text output, the start-up and the exit procedure.
#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "driver/driver.h"
#include "platform/types.h"

namespace velta {

using driver::FillPattern;
using driver::Handle;
using driver::KeySet;
using driver::kCheckerPattern;
using driver::kSolidPattern;
using driver::PaintMode;
using driver::ScreenKind;

using PaintErrorProc = void (*)(Word code);

// Start-up of the layer: presence check of the resident driver (ends the
// program with "Kolvo driver NOT loaded" when it is missing), exit procedure,
// saved output routines, memory interface and InitPaint, default error
// procedure, StartUp.
void InitGraphicsLayer();

void SetPaintErrorProc(PaintErrorProc proc);
// Number of the operation last requested, and the code of the last error.
Word LastPaintOperation();
Word LastPaintError();

// The memory interface's allocation rule: a request is granted only when it
// is smaller than MaxAvail − 512.
bool MemoryRequestGranted(std::uint32_t size);

// The operations (their numbers: driver::Operation).
void LoadPaint(std::string_view fileName, Word& result);
void TextMode();
void GraphMode();
void PaintErrorsOn();
void PaintErrorsOff();
bool PaintErrorsActive();
Word ScreenType();
Word GetPlanes();
void DriverLoaded();
void FillArea(const FillPattern& pattern, Int16 x, Int16 y, Word boundary);
void WaitKey(Word limit, Byte& key);
void SetFullScreen();
bool IsFullScreen();
void GetWindMode(Handle& mode);
void SetWindMode(Handle& mode);
void NewWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok);
void DisposeWind(Handle& w);
void AdjustWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok);
void SetWind(Handle& w);
void GetWind(Handle& w);
void SetViewPort(Int16 x1, Int16 x2, Int16 y1, Int16 y2);
Int16 WindX();
Int16 WindY();
Int16 WindWidth();
Int16 WindHeight();
void BeforeClosingScreen(Word value);
Word GetBackground();
void MoveTo(Int16 x, Int16 y);
Int16 GetX();
Int16 GetY();
void SetColorIndex(Word colour);
Word MaxColor();
Word GetColorIndex();
void SetColorMask(Word mask);
void SetLinePattern(Word pattern);
void SetPaintMode(Word mode);
Byte GetPaintMode();
Word GetPixel(Int16 x, Int16 y);
void LineTo(Int16 x, Int16 y);
void FillBlock(const FillPattern& pattern, Int16 x1, Int16 x2, Int16 y1, Int16 y2);
void ClearViewPort();
void CopyBlock(Int16 x1, Int16 x2, Int16 y1, Int16 y2, Int16 x, Int16 y);
void NewScreen(Handle& s, bool& ok);
void DisposeScreen(Handle& s);
void SetScreen(Handle& s);
void ResetScreen();
void GetPicture(Handle& p, Int16 x1, Int16 x2, Int16 y1, Int16 y2, bool& ok);
void PutPicture(Handle& p, Int16 x, Int16 y);
void DisposePicture(Handle& p);
void LoadPicture(Handle& p, std::string_view fileName, Int16& result);
void ComputePictureMask(Handle& p, Word colour);
void SavePicture(Handle& p, std::string_view fileName, Int16& result);
Int16 PictureWidth(Handle& p);
Int16 PictureHeight(Handle& p);
void LoadFont(Handle& f, std::string_view fileName, Int16& result);
void DisposeFont(Handle& f);
void SetFont(Handle& f);
void SetSystemFont();
Int16 CharWidth(Byte ch);
Int16 CharBase();
Int16 CharHeight();
void GotoXY(Int16 column, Int16 row);
void ClearScreen();
void EditRead(std::string& text, const KeySet& terminators, Int16 maxLength, std::array<Byte, 2>& lastKey);
void OpaqueText();
void TransparentText();
void SetBackground(const FillPattern& pattern, Word colour);
void WriteString(std::string_view text);
void WriteChar(Byte ch);
Word PaintResult();
void ClosePaint();
Int16 ScreenWidth();
Int16 ScreenHeight();
void SetKeySet(const KeySet& keys);

// Runs `operation` with error checking off, so that its faults are only
// recorded for PaintResult, and switches checking on when it returns. A
// fatal error that ends the program on the way leaves checking off.
template <class F>
auto WithPaintErrorsOff(F&& operation) {
  PaintErrorsOff();
  if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
    operation();
    PaintErrorsOn();
  } else {
    auto result = operation();
    PaintErrorsOn();
    return result;
  }
}

// For code that may itself be reached with checking off: switches checking
// off and tells whether it was on; ResumePaintErrors(wasOn) switches it on
// again only if it was.
bool SuspendPaintErrors();
void ResumePaintErrors(bool wasOn);

}  // namespace velta
