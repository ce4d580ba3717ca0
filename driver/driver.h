// The graphics driver: the resident component that the programs draw
// through. It owns an indexed framebuffer, its own windows and view ports,
// off-screen screens, pictures, fonts, the text cursor and the 80×25 text
// screen, and implements every numbered graphics operation. It knows
// nothing of SDL; the host's backend shows the frame it offers.
//
// Error model: an operation that fails calls Fail(code). With checking on the
// code is handed back to the caller (as the DI register would be, read with
// TakeErrorCode); with checking off it is only recorded for PaintResult.
// BeginOperation clears the recorded error before every operation but
// PaintResult itself.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/codes.h"
#include "driver/font.h"
#include "driver/picture.h"
#include "platform/display.h"
#include "platform/types.h"

namespace velta::platform {
class Host;
}

namespace velta::driver {

using Handle = std::uint32_t;             // 0: none
using FillPattern = std::array<Byte, 8>;  // one byte per row of an 8×8 tile, bit 7 leftmost
using KeySet = std::array<Byte, 32>;      // bit k of byte k div 8 stands for code k

inline constexpr FillPattern kSolidPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr FillPattern kCheckerPattern{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

// The program's memory interface: the driver takes all its working memory
// through it. Before each call the driver writes `size`; allocate writes a
// non-zero `block` when it grants the request, zero otherwise; release frees
// `block` of `size` bytes and sets it to zero.
struct MemoryInterface {
  void (*allocate)(MemoryInterface&) = nullptr;
  void (*release)(MemoryInterface&) = nullptr;
  Word dataSegment = 0;
  std::uintptr_t block = 0;
  std::uint32_t size = 0;
};

// A video mode read from an adapter driver file (KvEga.Com, KvCga.Com).
struct VideoMode {
  int screenType = 0;
  int width = 640;
  int height = 350;
  int colours = 16;                     // 2 or 16
  std::array<std::uint32_t, 16> palette{};  // 0xRRGGBB per colour index
};
// Parses a descriptor; nullopt when it is not a valid one (BadDriver).
std::optional<VideoMode> ParseVideoMode(std::string_view text);

class Driver final : public platform::FrameSource {
 public:
  explicit Driver(platform::Host& host);
  ~Driver() override;

  // The first 16 bytes of the driver's entry code; the presence check of the
  // graphics layer compares the INT 16h handler with them.
  static const std::array<Byte, 16> kSignature;
  // Puts a driver in memory: owned by the host, signature in the INT 16h
  // handler, frame source and console screen of the host.
  static Driver& InstallResident(platform::Host& host);
  // The driver installed in the current host, or nullptr.
  static Driver* Resident();

  // The common entry
  // Starts operation `number` (an Operation). False when the operation must
  // not run (before InitPaint every operation but InitPaint reports
  // NotInitialised).
  bool BeginOperation(Word number);
  // The code to hand to the error procedure after the operation (0: none).
  Word TakeErrorCode();

  // The operations (their numbers: Operation)
  void InitPaint(MemoryInterface& memory);
  void StartUp();
  void LoadPaint(std::string_view fileName, Word& result);
  void TextMode();
  void GraphMode();
  void PaintErrorsOn();
  void PaintErrorsOff();
  bool PaintErrorsActive() const;
  Word ScreenType() const;
  Word GetPlanes() const;
  void DriverLoaded();
  void FillArea(const FillPattern& p, Int16 x, Int16 y, Word boundary);
  void WaitKey(Word limitMs, Byte& key);
  void SetFullScreen();
  bool IsFullScreen() const;
  void GetWindMode(Handle& mode);
  void SetWindMode(Handle& mode);
  void NewWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok);
  void DisposeWind(Handle& w);
  void AdjustWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok);
  void SetWind(Handle& w);
  void GetWind(Handle& w) const;
  void SetViewPort(Int16 x1, Int16 x2, Int16 y1, Int16 y2);
  Int16 WindX() const;
  Int16 WindY() const;
  Int16 WindWidth() const;
  Int16 WindHeight() const;
  void BeforeClosing(Word value);
  Word GetBackground() const;
  void MoveTo(Int16 x, Int16 y);
  Int16 GetX() const;
  Int16 GetY() const;
  void SetColorIndex(Word colour);
  Word MaxColor() const;
  Word GetColorIndex() const;
  void SetColorMask(Word mask);
  void SetLinePattern(Word pattern);
  void SetPaintMode(Word mode);
  Byte GetPaintMode() const;
  Word GetPixel(Int16 x, Int16 y) const;
  void LineTo(Int16 x, Int16 y);
  void FillBlock(const FillPattern& p, Int16 x1, Int16 x2, Int16 y1, Int16 y2);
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
  Int16 PictureWidth(Handle& p) const;
  Int16 PictureHeight(Handle& p) const;
  void LoadFont(Handle& f, std::string_view fileName, Int16& result);
  void DisposeFont(Handle& f);
  void SetFont(Handle& f);
  void SetSystemFont();
  Int16 CharWidth(Byte ch) const;
  Int16 CharBase() const;
  Int16 CharHeight() const;
  void GotoXY(Int16 column, Int16 row);
  void ClearScreen();
  // lastKey[0] the character (0 for an extended key), lastKey[1] the scan
  // code.
  void EditRead(std::string& text, const KeySet& terminators, Int16 maxLength, std::array<Byte, 2>& lastKey);
  void OpaqueText();
  void TransparentText();
  void SetBackground(const FillPattern& p, Word colour);
  void WriteString(std::string_view text);
  void WriteChar(Byte ch);
  Word PaintResult() const;
  void ClosePaint();
  Int16 ScreenWidth() const;
  Int16 ScreenHeight() const;
  void SetKeySet(const KeySet& keys);

  // Not operations
  // Records a text event in the trace at the current position (screen
  // coordinates, lower-left origin) in the current colour.
  void TraceText(std::string_view bytes);
  bool InGraphicsMode() const;
  // Writes console output on the text screen (CR, LF, BS, BEL, scrolling).
  void ConsoleOutput(std::string_view bytes);

  // FrameSource
  platform::FrameView Frame() const override;
  std::uint64_t Version() const override;
  std::pair<int, int> GraphicsScreenSize() const override;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace velta::driver
