/*
 * Passes the program's graphics operations to the resident driver through one gate, Call, which
 * notes the operation, lets the driver accept or refuse it, and hands an error to the installed
 * procedure. InitGraphicsLayer must run first: it checks that the driver is there, lends it the
 * program's heap and installs the exit procedure. TextMode and GraphMode also switch standard
 * output between the routine saved at start-up and one that draws each character. The state shared
 * by all this is in layer, and the public functions are mostly one-line calls of the gate.
 */
#include "lib/graphics/paint.h"

#include <string>
#include <type_traits>

#include "lib/graphics/errors.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;
using driver::Driver;
using driver::Operation;
using platform::TheHost;

namespace {

// lastOperation and lastError describe the latest Call only, including calls made by an error
// procedure or by a helper such as SuspendPaintErrors.
struct LayerState {
  Word lastOperation = 0;
  Word lastError = 0;
  PaintErrorProc errorProc = nullptr;
  bool reporting = false;  // an error procedure is running
  platform::OutputRoutine savedOutput;
  driver::MemoryInterface memory;
  // Starts at 1 because a block number of 0 tells the driver that its request was refused.
  std::uintptr_t nextBlock = 1;
};

LayerState layer;

// Dereferences without a test, so nothing may come here before InitGraphicsLayer has found the
// driver.
Driver& Resident() { return *Driver::Resident(); }

// Errors of the operations an error procedure uses (a report while the
// driver cannot draw) are not reported again, nor those of the exit
// procedures once a report has ended the program: the operations just fail.
void HandOnError(Driver& d) {
  // Fetched after every operation, also after one that BeginOperation refused, since the refusal
  // may have left a code of its own.
  Word code = d.TakeErrorCode();
  if (code == 0) return;
  // Recorded before the early return, so LastPaintError works without a procedure too. An error
  // procedure must rely on its argument instead: its first TextMode sets lastError back to 0.
  layer.lastError = code;
  if (layer.errorProc == nullptr || layer.reporting) return;
  // The procedure's own TextMode and WaitKey come back through Call. Without this flag a failure
  // in one of them would start the procedure again from inside itself.
  layer.reporting = true;
  layer.errorProc(code);  // ends the program, unless a test's procedure returns
  layer.reporting = false;
}

// The common entry: every operation passes through here with its number.
template <class F>
auto Call(Operation op, F&& operation) {
  // Both records are set before the driver runs. A successful operation therefore leaves lastError
  // at 0: if LoadFont fails and CharWidth then succeeds, the code from LoadFont is gone.
  const Word number = driver::Code(op);
  layer.lastError = 0;
  layer.lastOperation = number;
  Driver& d = Resident();
  using Result = decltype(operation(d));
  if constexpr (std::is_void_v<Result>) {
    // A refused operation is skipped entirely, so reference arguments such as ok or result keep
    // the value the caller gave them.
    if (d.BeginOperation(number)) operation(d);
    HandOnError(d);
  } else {
    // Value-initialised, so a refused query answers 0 or false and not an undefined value.
    Result result{};
    if (d.BeginOperation(number)) result = operation(d);
    HandOnError(d);
    return result;
  }
}

// A string argument is passed as a copy of at most 255 characters.
std::string_view Arg(std::string_view text) { return text.substr(0, 255); }

// The driver puts the size in m.size and reads the answer from m.block. The block is a running
// number and not an address: three grants after start-up give 1, 2 and 3, and numbers are not used
// again after a release.
void AllocateEntry(driver::MemoryInterface& m) {
  if (MemoryRequestGranted(m.size)) {
    TheHost().heap.Allocate(m.size);
    m.block = layer.nextBlock++;
  } else {
    m.block = 0;
  }
}

// Gives back m.size bytes, so the driver must present the same size as when it asked, or the
// heap's account no longer balances.
void ReleaseEntry(driver::MemoryInterface& m) {
  TheHost().heap.Release(m.size);
  m.block = 0;
}

// Standard text output in graphics mode: the characters of each flush are
// drawn one by one at the current position.
void GraphicsOutput(std::string_view bytes, CodePage) {
  // Each character becomes a separate WriteChar operation with its own error check, so a long
  // flush has no 255-character limit, unlike WriteString. The trace call goes straight to the
  // driver and leaves the layer's records alone.
  if (bytes.empty()) return;
  Resident().TraceText(bytes);
  for (char c : bytes) WriteChar(static_cast<Byte>(c));
}

// Both conditions must hold: a driver object exists and the interrupt handler carries its
// signature.
bool ResidentDriverPresent() {
  return Driver::Resident() != nullptr && TheHost().int16Handler == Driver::kSignature;
}

// Text mode comes first so that the messages below leave through the saved output routine. The
// code and address are printed in decimal, for example "Address 4096:32". With error checking off
// or exit code 0 nothing is written.
void GraphicsExitProcedure() {
  auto& host = TheHost();
  TextMode();
  ClosePaint();
  auto& ex = host.exit;
  if (PaintErrorsActive() && ex.exitCode != 0) {
    if (!ex.errorAddr) {
      host.StdWriteLine("HALT(" + std::to_string(ex.exitCode) + ")");
    } else {
      host.StdWriteLine("Run-time error " + std::to_string(ex.exitCode) + ". Address " +
                        std::to_string(ex.errorAddr->segment) + ":" +
                        std::to_string(ex.errorAddr->offset));
    }
    // Cleared once reported, so that whatever looks at the exit state later finds a normal end and
    // does not report the same error twice.
    ex.exitCode = 0;
    ex.errorAddr.reset();
  }
}

}  // namespace

// Keeps a reserve of 512 bytes, and the comparison is strict: with 1000 bytes available, 487 is
// granted and 488 refused. The arithmetic is signed on purpose of that reserve: with 300 available
// the limit is −212 and even size 0 is refused, where unsigned numbers would wrap to a huge limit.
bool MemoryRequestGranted(std::uint32_t size) {
  auto avail = static_cast<long long>(TheHost().heap.MaxAvail());
  return static_cast<long long>(size) < avail - 512;
}

// Starts from a fresh LayerState, which also drops any error procedure set earlier.
void InitGraphicsLayer() {
  auto& host = TheHost();
  layer = LayerState{};
  // Tested before the exit procedure is installed, because that procedure calls the driver and
  // could not run without one.
  if (!ResidentDriverPresent()) {
    host.ConsoleWrite("\a\r\nKolvo driver NOT loaded\r\n");
    platform::Halt(1);
  }
  host.exit.Install(GraphicsExitProcedure);
  // Must be taken while output still goes to the text screen, before any GraphMode, since TextMode
  // restores exactly this routine.
  layer.savedOutput = host.outputRoutine;
  layer.memory.allocate = AllocateEntry;
  layer.memory.release = ReleaseEntry;
  layer.memory.dataSegment = 0x1000;
  // Installed ahead of InitPaint so that a failure of that first operation is already reported.
  SetPaintErrorProc(DefaultPaintErrorProc);
  Call(Operation::InitPaint, [](Driver& d) { d.InitPaint(layer.memory); });
  Call(Operation::StartUp, [](Driver& d) { d.StartUp(); });
}

// Pairs with ResumePaintErrors and can be nested: an inner call finds checking off and returns
// false, so the inner resume leaves it off and only the outer one turns it on again.
bool SuspendPaintErrors() {
  const bool wasOn = PaintErrorsActive();
  PaintErrorsOff();
  return wasOn;
}

// Turning checking on is an operation too and overwrites the records, so read LastPaintError
// before resuming.
void ResumePaintErrors(bool wasOn) {
  if (wasOn) PaintErrorsOn();
}

// A null procedure is allowed: errors are then only recorded. This function and the two queries
// below bypass Call, so using them does not disturb the records.
void SetPaintErrorProc(PaintErrorProc proc) { layer.errorProc = proc; }
Word LastPaintOperation() { return layer.lastOperation; }
Word LastPaintError() { return layer.lastError; }

void LoadPaint(std::string_view fileName, Word& result) {
  Call(Operation::LoadPaint, [&](Driver& d) { d.LoadPaint(Arg(fileName), result); });
}
// Output is restored after the driver has switched. If the switch fails, the error procedure calls
// TextMode itself, and that inner call restores the output before the message is written.
void TextMode() {
  Call(Operation::TextMode, [](Driver& d) { d.TextMode(); });
  TheHost().outputRoutine = layer.savedOutput;
}
// Output is redirected only after the switch, so no character reaches WriteChar while the driver
// is still being put into graphics mode.
void GraphMode() {
  Call(Operation::GraphMode, [](Driver& d) { d.GraphMode(); });
  TheHost().outputRoutine = platform::OutputRoutine{GraphicsOutput};
}
void PaintErrorsOn() { Call(Operation::PaintErrorsOn, [](Driver& d) { d.PaintErrorsOn(); }); }
void PaintErrorsOff() { Call(Operation::PaintErrorsOff, [](Driver& d) { d.PaintErrorsOff(); }); }
bool PaintErrorsActive() { return Call(Operation::PaintErrorsActive, [](Driver& d) { return d.PaintErrorsActive(); }); }
Word ScreenType() { return Call(Operation::ScreenType, [](Driver& d) { return d.ScreenType(); }); }
Word GetPlanes() { return Call(Operation::GetPlanes, [](Driver& d) { return d.GetPlanes(); }); }
void DriverLoaded() { Call(Operation::DriverLoaded, [](Driver& d) { d.DriverLoaded(); }); }
void FillArea(const FillPattern& pattern, Int16 x, Int16 y, Word boundary) {
  Call(Operation::FillArea, [&](Driver& d) { d.FillArea(pattern, x, y, boundary); });
}
void WaitKey(Word limit, Byte& key) { Call(Operation::WaitKey, [&](Driver& d) { d.WaitKey(limit, key); }); }
void SetFullScreen() { Call(Operation::SetFullScreen, [](Driver& d) { d.SetFullScreen(); }); }
bool IsFullScreen() { return Call(Operation::IsFullScreen, [](Driver& d) { return d.IsFullScreen(); }); }
// Handles go to the driver by reference here and below, so the caller must pass a variable, and
// the driver can change it.
void GetWindMode(Handle& mode) { Call(Operation::GetWindMode, [&](Driver& d) { d.GetWindMode(mode); }); }
void SetWindMode(Handle& mode) { Call(Operation::SetWindMode, [&](Driver& d) { d.SetWindMode(mode); }); }
void NewWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  Call(Operation::NewWind, [&](Driver& d) { d.NewWind(w, x, y, width, height, ok); });
}
void DisposeWind(Handle& w) { Call(Operation::DisposeWind, [&](Driver& d) { d.DisposeWind(w); }); }
void AdjustWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  Call(Operation::AdjustWind, [&](Driver& d) { d.AdjustWind(w, x, y, width, height, ok); });
}
void SetWind(Handle& w) { Call(Operation::SetWind, [&](Driver& d) { d.SetWind(w); }); }
void GetWind(Handle& w) { Call(Operation::GetWind, [&](Driver& d) { d.GetWind(w); }); }
// Rectangles are given as x1, x2, y1, y2 here and in FillBlock, CopyBlock and GetPicture, but
// windows as x, y, width, height. All are Int16, so the compiler does not notice a mix-up.
void SetViewPort(Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  Call(Operation::SetViewPort, [&](Driver& d) { d.SetViewPort(x1, x2, y1, y2); });
}
// Queries count as operations too: the mouse functions that convert to window coordinates call
// this and WindY, and so replace the last operation and error.
Int16 WindX() { return Call(Operation::WindX, [](Driver& d) { return d.WindX(); }); }
Int16 WindY() { return Call(Operation::WindY, [](Driver& d) { return d.WindY(); }); }
Int16 WindWidth() { return Call(Operation::WindWidth, [](Driver& d) { return d.WindWidth(); }); }
Int16 WindHeight() { return Call(Operation::WindHeight, [](Driver& d) { return d.WindHeight(); }); }
void BeforeClosingScreen(Word value) { Call(Operation::BeforeClosing, [&](Driver& d) { d.BeforeClosing(value); }); }
Word GetBackground() { return Call(Operation::GetBackground, [](Driver& d) { return d.GetBackground(); }); }
void MoveTo(Int16 x, Int16 y) { Call(Operation::MoveTo, [&](Driver& d) { d.MoveTo(x, y); }); }
Int16 GetX() { return Call(Operation::GetX, [](Driver& d) { return d.GetX(); }); }
Int16 GetY() { return Call(Operation::GetY, [](Driver& d) { return d.GetY(); }); }
void SetColorIndex(Word colour) { Call(Operation::SetColorIndex, [&](Driver& d) { d.SetColorIndex(colour); }); }
Word MaxColor() { return Call(Operation::MaxColor, [](Driver& d) { return d.MaxColor(); }); }
Word GetColorIndex() { return Call(Operation::GetColorIndex, [](Driver& d) { return d.GetColorIndex(); }); }
void SetColorMask(Word mask) { Call(Operation::SetColorMask, [&](Driver& d) { d.SetColorMask(mask); }); }
void SetLinePattern(Word pattern) { Call(Operation::SetLinePattern, [&](Driver& d) { d.SetLinePattern(pattern); }); }
void SetPaintMode(Word mode) { Call(Operation::SetPaintMode, [&](Driver& d) { d.SetPaintMode(mode); }); }
Byte GetPaintMode() { return Call(Operation::GetPaintMode, [](Driver& d) { return d.GetPaintMode(); }); }
Word GetPixel(Int16 x, Int16 y) { return Call(Operation::GetPixel, [&](Driver& d) { return d.GetPixel(x, y); }); }
void LineTo(Int16 x, Int16 y) { Call(Operation::LineTo, [&](Driver& d) { d.LineTo(x, y); }); }
void FillBlock(const FillPattern& pattern, Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  Call(Operation::FillBlock, [&](Driver& d) { d.FillBlock(pattern, x1, x2, y1, y2); });
}
void ClearViewPort() { Call(Operation::ClearViewPort, [](Driver& d) { d.ClearViewPort(); }); }
void CopyBlock(Int16 x1, Int16 x2, Int16 y1, Int16 y2, Int16 x, Int16 y) {
  Call(Operation::CopyBlock, [&](Driver& d) { d.CopyBlock(x1, x2, y1, y2, x, y); });
}
void NewScreen(Handle& s, bool& ok) { Call(Operation::NewScreen, [&](Driver& d) { d.NewScreen(s, ok); }); }
void DisposeScreen(Handle& s) { Call(Operation::DisposeScreen, [&](Driver& d) { d.DisposeScreen(s); }); }
void SetScreen(Handle& s) { Call(Operation::SetScreen, [&](Driver& d) { d.SetScreen(s); }); }
void ResetScreen() { Call(Operation::ResetScreen, [](Driver& d) { d.ResetScreen(); }); }
void GetPicture(Handle& p, Int16 x1, Int16 x2, Int16 y1, Int16 y2, bool& ok) {
  Call(Operation::GetPicture, [&](Driver& d) { d.GetPicture(p, x1, x2, y1, y2, ok); });
}
void PutPicture(Handle& p, Int16 x, Int16 y) { Call(Operation::PutPicture, [&](Driver& d) { d.PutPicture(p, x, y); }); }
void DisposePicture(Handle& p) { Call(Operation::DisposePicture, [&](Driver& d) { d.DisposePicture(p); }); }
void LoadPicture(Handle& p, std::string_view fileName, Int16& result) {
  Call(Operation::LoadPicture, [&](Driver& d) { d.LoadPicture(p, Arg(fileName), result); });
}
void ComputePictureMask(Handle& p, Word colour) {
  Call(Operation::ComputePictureMask, [&](Driver& d) { d.ComputePictureMask(p, colour); });
}
void SavePicture(Handle& p, std::string_view fileName, Int16& result) {
  Call(Operation::SavePicture, [&](Driver& d) { d.SavePicture(p, Arg(fileName), result); });
}
Int16 PictureWidth(Handle& p) { return Call(Operation::PictureWidth, [&](Driver& d) { return d.PictureWidth(p); }); }
Int16 PictureHeight(Handle& p) { return Call(Operation::PictureHeight, [&](Driver& d) { return d.PictureHeight(p); }); }
void LoadFont(Handle& f, std::string_view fileName, Int16& result) {
  Call(Operation::LoadFont, [&](Driver& d) { d.LoadFont(f, Arg(fileName), result); });
}
void DisposeFont(Handle& f) { Call(Operation::DisposeFont, [&](Driver& d) { d.DisposeFont(f); }); }
void SetFont(Handle& f) { Call(Operation::SetFont, [&](Driver& d) { d.SetFont(f); }); }
void SetSystemFont() { Call(Operation::SetSystemFont, [](Driver& d) { d.SetSystemFont(); }); }
// Answers 0 if the driver refuses the operation, so a caller that divides by a character size must
// allow for that.
Int16 CharWidth(Byte ch) { return Call(Operation::CharWidth, [&](Driver& d) { return d.CharWidth(ch); }); }
Int16 CharBase() { return Call(Operation::CharBase, [](Driver& d) { return d.CharBase(); }); }
Int16 CharHeight() { return Call(Operation::CharHeight, [](Driver& d) { return d.CharHeight(); }); }
void GotoXY(Int16 column, Int16 row) { Call(Operation::GotoXY, [&](Driver& d) { d.GotoXY(column, row); }); }
void ClearScreen() { Call(Operation::ClearScreen, [](Driver& d) { d.ClearScreen(); }); }
void EditRead(std::string& text, const KeySet& terminators, Int16 maxLength, std::array<Byte, 2>& lastKey) {
  // Shortens the caller's own string, not a copy: of 300 characters the last 45 are lost even if
  // the driver then refuses the operation.
  if (text.size() > 255) text.resize(255);
  // The driver works on a copy, so the caller's const set cannot be changed.
  KeySet copy = terminators;
  Call(Operation::EditRead, [&](Driver& d) { d.EditRead(text, copy, maxLength, lastKey); });
}
void OpaqueText() { Call(Operation::OpaqueText, [](Driver& d) { d.OpaqueText(); }); }
void TransparentText() { Call(Operation::TransparentText, [](Driver& d) { d.TransparentText(); }); }
void SetBackground(const FillPattern& pattern, Word colour) {
  Call(Operation::SetBackground, [&](Driver& d) { d.SetBackground(pattern, colour); });
}
// Only the first 255 characters reach the driver; the rest is dropped without an error.
void WriteString(std::string_view text) { Call(Operation::WriteString, [&](Driver& d) { d.WriteString(Arg(text)); }); }
void WriteChar(Byte ch) { Call(Operation::WriteChar, [&](Driver& d) { d.WriteChar(ch); }); }
// This passes through Call as well and resets lastError, so take LastPaintError first if both are
// wanted.
Word PaintResult() { return Call(Operation::PaintResult, [](Driver& d) { return d.PaintResult(); }); }
// The exit procedure calls this without asking whether the program has already done so.
void ClosePaint() { Call(Operation::ClosePaint, [](Driver& d) { d.ClosePaint(); }); }
Int16 ScreenWidth() { return Call(Operation::ScreenWidth, [](Driver& d) { return d.ScreenWidth(); }); }
Int16 ScreenHeight() { return Call(Operation::ScreenHeight, [](Driver& d) { return d.ScreenHeight(); }); }
void SetKeySet(const KeySet& keys) {
  // The copy ends with this call, and changing the caller's set afterwards has no effect on the
  // driver; call SetKeySet again instead.
  KeySet copy = keys;
  Call(Operation::SetKeySet, [&](Driver& d) { d.SetKeySet(copy); });
}

}  // namespace velta
