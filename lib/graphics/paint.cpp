/*
 * Runs the graphics operations of the resident driver through Call, which notes the operation's
 * number, asks the driver whether it may run and hands a reported error to the installed
 * procedure. The state shared in layer holds the last number and error, the output routine to put
 * back and the memory record lent to the driver. InitGraphicsLayer must come first, since Call
 * uses the driver without testing that it exists. GraphMode turns standard output into WriteChar
 * calls and TextMode restores the saved routine, which the exit procedure needs for its closing
 * message.
 */
#include "lib/graphics/paint.h"

#include <string>
#include <type_traits>

#include "lib/graphics/errors.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;
using driver::Driver;
using platform::TheHost;

namespace {

// One instance serves the whole layer. InitGraphicsLayer replaces it with a fresh one, so the
// block numbers, the saved output and the error procedure start anew.
struct LayerState {
  Word lastOperation = 0;
  Word lastError = 0;
  PaintErrorProc errorProc = nullptr;
  bool reporting = false;  // an error procedure is running
  // Taken at start-up, before GraphMode can replace the host's routine. TextMode restores from
  // here.
  platform::OutputRoutine savedOutput;
  driver::MemoryInterface memory;
  // Starts at 1 because block 0 marks a refused or released request.
  std::uintptr_t nextBlock = 1;
};

LayerState layer;

// Needs a resident driver; InitGraphicsLayer ends the program when there is none.
Driver& Resident() { return *Driver::Resident(); }

// Errors of the operations an error procedure uses (a report while the
// driver cannot draw) are not reported again, nor those of the exit
// procedures once a report has ended the program: the operations just fail.
void HandOnError(Driver& d) {
  Word code = d.TakeErrorCode();
  if (code == 0) return;
  // Recorded before the tests below, so LastPaintError also knows an error that is not reported.
  layer.lastError = code;
  if (layer.errorProc == nullptr || layer.reporting) return;
  // Operations run by the procedure go through Call and overwrite lastOperation and lastError; the
  // argument still carries the original code.
  layer.reporting = true;
  layer.errorProc(code);  // ends the program, unless a test's procedure returns
  layer.reporting = false;
}

// The common entry: every operation passes through here with its number.
template <class F>
auto Call(Word number, F&& operation) {
  // Cleared before the driver is asked, so LastPaintError speaks of the latest operation alone.
  // Even a query such as GetX wipes the error of the operation before it.
  layer.lastError = 0;
  layer.lastOperation = number;
  Driver& d = Resident();
  using Result = decltype(operation(d));
  if constexpr (std::is_void_v<Result>) {
    // A refused operation is skipped entirely, so reference arguments such as ok keep the value
    // the caller gave them. The error is collected in either case.
    if (d.BeginOperation(number)) operation(d);
    HandOnError(d);
  } else {
    // Zero or false is the answer when BeginOperation refuses.
    Result result{};
    if (d.BeginOperation(number)) result = operation(d);
    HandOnError(d);
    return result;
  }
}

// A string argument is passed as a copy of at most 255 characters.
std::string_view Arg(std::string_view text) { return text.substr(0, 255); }

// Answers through m.block: a new number when the request is granted, 0 when it is refused. The
// heap is not touched on a refusal.
void AllocateEntry(driver::MemoryInterface& m) {
  if (MemoryRequestGranted(m.size)) {
    TheHost().heap.Allocate(m.size);
    m.block = layer.nextBlock++;
  } else {
    m.block = 0;
  }
}

// Gives back m.size bytes, so the record must still carry the size it was allocated with.
void ReleaseEntry(driver::MemoryInterface& m) {
  TheHost().heap.Release(m.size);
  m.block = 0;
}

// Standard text output in graphics mode: the characters of each flush are
// drawn one by one at the current position.
void GraphicsOutput(std::string_view bytes, CodePage) {
  if (bytes.empty()) return;
  Resident().TraceText(bytes);
  // Each character is an operation of its own, so after a flush lastError tells only about the
  // last one.
  for (char c : bytes) WriteChar(static_cast<Byte>(c));
}

// Both signs are needed, a driver object and its signature in the INT 16h slot. If another handler
// holds that slot, the driver counts as absent.
bool ResidentDriverPresent() {
  return Driver::Resident() != nullptr && TheHost().int16Handler == Driver::kSignature;
}

// TextMode must precede the messages: it restores the output routine, and without it the text
// would be drawn through WriteChar.
void GraphicsExitProcedure() {
  auto& host = TheHost();
  TextMode();
  ClosePaint();
  auto& ex = host.exit;
  // Reports a non-zero exit code while paint errors are on. Code 3 without an address prints
  // "HALT(3)"; code 200 at segment 4096, offset 18 prints "Run-time error 200. Address 4096:18",
  // both parts in decimal.
  if (PaintErrorsActive() && ex.exitCode != 0) {
    if (!ex.errorAddr) {
      host.StdWriteLine("HALT(" + std::to_string(ex.exitCode) + ")");
    } else {
      host.StdWriteLine("Run-time error " + std::to_string(ex.exitCode) + ". Address " +
                        std::to_string(ex.errorAddr->segment) + ":" +
                        std::to_string(ex.errorAddr->offset));
    }
    // With both cleared, whatever reads the exit state afterwards finds an ordinary ending.
    ex.exitCode = 0;
    ex.errorAddr.reset();
  }
}

}  // namespace

// Signed 64-bit arithmetic keeps the limit from wrapping when little is free. With MaxAvail 1000
// the limit is 488, so 487 bytes are granted and 488 refused; with 300 the limit is -212 and even
// a size of 0 is refused.
bool MemoryRequestGranted(std::uint32_t size) {
  auto avail = static_cast<long long>(TheHost().heap.MaxAvail());
  return static_cast<long long>(size) < avail - 512;
}

void InitGraphicsLayer() {
  auto& host = TheHost();
  layer = LayerState{};
  // Tested before the exit procedure is installed, because that procedure calls the driver.
  if (!ResidentDriverPresent()) {
    host.ConsoleWrite("\a\r\nKolvo driver NOT loaded\r\n");
    platform::Halt(1);
  }
  host.exit.Install(GraphicsExitProcedure);
  layer.savedOutput = host.outputRoutine;
  // The record must be filled in before operation 0, which passes it to the driver.
  layer.memory.allocate = AllocateEntry;
  layer.memory.release = ReleaseEntry;
  layer.memory.dataSegment = 0x1000;
  // Installed before the first Call, so that an error in InitPaint or StartUp is already reported.
  SetPaintErrorProc(DefaultPaintErrorProc);
  Call(0, [](Driver& d) { d.InitPaint(layer.memory); });
  Call(3, [](Driver& d) { d.StartUp(); });
}

// Null is allowed: errors are then recorded but not reported.
void SetPaintErrorProc(PaintErrorProc proc) { layer.errorProc = proc; }
PaintErrorProc CurrentPaintErrorProc() { return layer.errorProc; }
Word LastPaintOperation() { return layer.lastOperation; }
Word LastPaintError() { return layer.lastError; }

// The number and the operation in the lambda must belong together, since BeginOperation and
// LastPaintOperation know only the number. This holds for all the wrappers below.
void LoadPaint(std::string_view fileName, Word& result) {
  Call(9, [&](Driver& d) { d.LoadPaint(Arg(fileName), result); });
}
void TextMode() {
  Call(12, [](Driver& d) { d.TextMode(); });
  // Restored after a refused operation too, so output does not stay tied to drawing.
  TheHost().outputRoutine = layer.savedOutput;
}
void GraphMode() {
  Call(15, [](Driver& d) { d.GraphMode(); });
  TheHost().outputRoutine = platform::OutputRoutine{GraphicsOutput};
}
void PaintErrorsOn() { Call(21, [](Driver& d) { d.PaintErrorsOn(); }); }
void PaintErrorsOff() { Call(24, [](Driver& d) { d.PaintErrorsOff(); }); }
// This query is an operation itself: it clears the last error and leaves 27 as the last operation.
bool PaintErrorsActive() { return Call(27, [](Driver& d) { return d.PaintErrorsActive(); }); }
Word ScreenType() { return Call(30, [](Driver& d) { return d.ScreenType(); }); }
Word GetPlanes() { return Call(39, [](Driver& d) { return d.GetPlanes(); }); }
void DriverLoaded() { Call(45, [](Driver& d) { d.DriverLoaded(); }); }
void FillArea(const FillPattern& pattern, Int16 x, Int16 y, Word boundary) {
  Call(48, [&](Driver& d) { d.FillArea(pattern, x, y, boundary); });
}
void WaitKey(Word limit, Byte& key) { Call(60, [&](Driver& d) { d.WaitKey(limit, key); }); }
void SetFullScreen() { Call(72, [](Driver& d) { d.SetFullScreen(); }); }
bool IsFullScreen() { return Call(75, [](Driver& d) { return d.IsFullScreen(); }); }
void GetWindMode(Handle& mode) { Call(78, [&](Driver& d) { d.GetWindMode(mode); }); }
void SetWindMode(Handle& mode) { Call(81, [&](Driver& d) { d.SetWindMode(mode); }); }
void NewWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  Call(84, [&](Driver& d) { d.NewWind(w, x, y, width, height, ok); });
}
void DisposeWind(Handle& w) { Call(87, [&](Driver& d) { d.DisposeWind(w); }); }
void AdjustWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  Call(90, [&](Driver& d) { d.AdjustWind(w, x, y, width, height, ok); });
}
void SetWind(Handle& w) { Call(93, [&](Driver& d) { d.SetWind(w); }); }
void GetWind(Handle& w) { Call(96, [&](Driver& d) { d.GetWind(w); }); }
void SetViewPort(Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  Call(99, [&](Driver& d) { d.SetViewPort(x1, x2, y1, y2); });
}
Int16 WindX() { return Call(102, [](Driver& d) { return d.WindX(); }); }
Int16 WindY() { return Call(105, [](Driver& d) { return d.WindY(); }); }
Int16 WindWidth() { return Call(108, [](Driver& d) { return d.WindWidth(); }); }
Int16 WindHeight() { return Call(111, [](Driver& d) { return d.WindHeight(); }); }
void BeforeClosingScreen(Word value) { Call(114, [&](Driver& d) { d.BeforeClosing(value); }); }
Word GetBackground() { return Call(120, [](Driver& d) { return d.GetBackground(); }); }
void MoveTo(Int16 x, Int16 y) { Call(123, [&](Driver& d) { d.MoveTo(x, y); }); }
Int16 GetX() { return Call(129, [](Driver& d) { return d.GetX(); }); }
Int16 GetY() { return Call(132, [](Driver& d) { return d.GetY(); }); }
void SetColorIndex(Word colour) { Call(144, [&](Driver& d) { d.SetColorIndex(colour); }); }
Word MaxColor() { return Call(147, [](Driver& d) { return d.MaxColor(); }); }
Word GetColorIndex() { return Call(150, [](Driver& d) { return d.GetColorIndex(); }); }
void SetColorMask(Word mask) { Call(153, [&](Driver& d) { d.SetColorMask(mask); }); }
void SetLinePattern(Word pattern) { Call(159, [&](Driver& d) { d.SetLinePattern(pattern); }); }
void SetPaintMode(Word mode) { Call(165, [&](Driver& d) { d.SetPaintMode(mode); }); }
Byte GetPaintMode() { return Call(168, [](Driver& d) { return d.GetPaintMode(); }); }
Word GetPixel(Int16 x, Int16 y) { return Call(174, [&](Driver& d) { return d.GetPixel(x, y); }); }
void LineTo(Int16 x, Int16 y) { Call(177, [&](Driver& d) { d.LineTo(x, y); }); }
void FillBlock(const FillPattern& pattern, Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  Call(183, [&](Driver& d) { d.FillBlock(pattern, x1, x2, y1, y2); });
}
void ClearViewPort() { Call(186, [](Driver& d) { d.ClearViewPort(); }); }
void CopyBlock(Int16 x1, Int16 x2, Int16 y1, Int16 y2, Int16 x, Int16 y) {
  Call(198, [&](Driver& d) { d.CopyBlock(x1, x2, y1, y2, x, y); });
}
void NewScreen(Handle& s, bool& ok) { Call(201, [&](Driver& d) { d.NewScreen(s, ok); }); }
void DisposeScreen(Handle& s) { Call(204, [&](Driver& d) { d.DisposeScreen(s); }); }
void SetScreen(Handle& s) { Call(207, [&](Driver& d) { d.SetScreen(s); }); }
void ResetScreen() { Call(213, [](Driver& d) { d.ResetScreen(); }); }
void GetPicture(Handle& p, Int16 x1, Int16 x2, Int16 y1, Int16 y2, bool& ok) {
  Call(246, [&](Driver& d) { d.GetPicture(p, x1, x2, y1, y2, ok); });
}
void PutPicture(Handle& p, Int16 x, Int16 y) { Call(249, [&](Driver& d) { d.PutPicture(p, x, y); }); }
void DisposePicture(Handle& p) { Call(252, [&](Driver& d) { d.DisposePicture(p); }); }
void LoadPicture(Handle& p, std::string_view fileName, Int16& result) {
  Call(255, [&](Driver& d) { d.LoadPicture(p, Arg(fileName), result); });
}
void ComputePictureMask(Handle& p, Word colour) {
  Call(261, [&](Driver& d) { d.ComputePictureMask(p, colour); });
}
void SavePicture(Handle& p, std::string_view fileName, Int16& result) {
  Call(264, [&](Driver& d) { d.SavePicture(p, Arg(fileName), result); });
}
Int16 PictureWidth(Handle& p) { return Call(267, [&](Driver& d) { return d.PictureWidth(p); }); }
Int16 PictureHeight(Handle& p) { return Call(270, [&](Driver& d) { return d.PictureHeight(p); }); }
void LoadFont(Handle& f, std::string_view fileName, Int16& result) {
  Call(273, [&](Driver& d) { d.LoadFont(f, Arg(fileName), result); });
}
void DisposeFont(Handle& f) { Call(276, [&](Driver& d) { d.DisposeFont(f); }); }
void SetFont(Handle& f) { Call(279, [&](Driver& d) { d.SetFont(f); }); }
void SetSystemFont() { Call(282, [](Driver& d) { d.SetSystemFont(); }); }
Int16 CharWidth(Byte ch) { return Call(285, [&](Driver& d) { return d.CharWidth(ch); }); }
Int16 CharBase() { return Call(288, [](Driver& d) { return d.CharBase(); }); }
Int16 CharHeight() { return Call(291, [](Driver& d) { return d.CharHeight(); }); }
void GotoXY(Int16 column, Int16 row) { Call(309, [&](Driver& d) { d.GotoXY(column, row); }); }
void ClearScreen() { Call(321, [](Driver& d) { d.ClearScreen(); }); }
// The text is both start value and result, so the limit is applied to the caller's own string: 300
// characters are cut to 255 before the driver sees them. The driver gets a copy of the
// terminators, which leaves the caller's set unchanged.
void EditRead(std::string& text, const KeySet& terminators, Int16 maxLength, std::array<Byte, 2>& lastKey) {
  if (text.size() > 255) text.resize(255);
  KeySet copy = terminators;
  Call(354, [&](Driver& d) { d.EditRead(text, copy, maxLength, lastKey); });
}
void OpaqueText() { Call(369, [](Driver& d) { d.OpaqueText(); }); }
void TransparentText() { Call(372, [](Driver& d) { d.TransparentText(); }); }
void SetBackground(const FillPattern& pattern, Word colour) {
  Call(390, [&](Driver& d) { d.SetBackground(pattern, colour); });
}
// Characters beyond the 255th are dropped without an error from this layer; a longer text has to
// be split by the caller.
void WriteString(std::string_view text) { Call(402, [&](Driver& d) { d.WriteString(Arg(text)); }); }
void WriteChar(Byte ch) { Call(411, [&](Driver& d) { d.WriteChar(ch); }); }
Word PaintResult() { return Call(417, [](Driver& d) { return d.PaintResult(); }); }
void ClosePaint() { Call(420, [](Driver& d) { d.ClosePaint(); }); }
Int16 ScreenWidth() { return Call(423, [](Driver& d) { return d.ScreenWidth(); }); }
Int16 ScreenHeight() { return Call(426, [](Driver& d) { return d.ScreenHeight(); }); }
void SetKeySet(const KeySet& keys) {
  KeySet copy = keys;
  Call(429, [&](Driver& d) { d.SetKeySet(copy); });
}

}  // namespace velta
