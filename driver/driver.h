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
// Parses a descriptor; nullopt when it is not a valid one (error 995).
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

  // ---- the common entry
  // Starts operation `number`. False when the operation must not run
  // (before InitPaint every operation but 0 reports 999).
  bool BeginOperation(Word number);
  // The code to hand to the error procedure after the operation (0: none).
  Word TakeErrorCode();

  // ---- the operations, by number
  void InitPaint(MemoryInterface& memory);                         // 0 (998)
  void StartUp();                                                   // 3
  void LoadPaint(std::string_view fileName, Word& result);         // 9 (990, 995)
  void TextMode();                                                  // 12
  void GraphMode();                                                 // 15
  void PaintErrorsOn();                                             // 21
  void PaintErrorsOff();                                            // 24
  bool PaintErrorsActive() const;                                   // 27
  Word ScreenType() const;                                          // 30
  Word GetPlanes() const;                                           // 39
  void DriverLoaded();                                              // 45
  void FillArea(const FillPattern& p, Int16 x, Int16 y, Word boundary);  // 48 (41–44)
  void WaitKey(Word limitMs, Byte& key);                            // 60
  void SetFullScreen();                                             // 72
  bool IsFullScreen() const;                                        // 75
  void GetWindMode(Handle& mode);                                   // 78 (33)
  void SetWindMode(Handle& mode);                                   // 81
  void NewWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok);     // 84 (20, 22)
  void DisposeWind(Handle& w);                                      // 87 (21)
  void AdjustWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok);  // 90 (22, 23)
  void SetWind(Handle& w);                                          // 93 (23)
  void GetWind(Handle& w) const;                                    // 96
  void SetViewPort(Int16 x1, Int16 x2, Int16 y1, Int16 y2);         // 99 (32)
  Int16 WindX() const;                                              // 102
  Int16 WindY() const;                                              // 105
  Int16 WindWidth() const;                                          // 108
  Int16 WindHeight() const;                                         // 111
  void BeforeClosing(Word value);                                   // 114
  Word GetBackground() const;                                       // 120
  void MoveTo(Int16 x, Int16 y);                                    // 123
  Int16 GetX() const;                                               // 129
  Int16 GetY() const;                                               // 132
  void SetColorIndex(Word colour);                                  // 144 (30)
  Word MaxColor() const;                                            // 147
  Word GetColorIndex() const;                                       // 150
  void SetColorMask(Word mask);                                     // 153 (30)
  void SetLinePattern(Word pattern);                                // 159
  void SetPaintMode(Word mode);                                     // 165 (31)
  Byte GetPaintMode() const;                                        // 168
  Word GetPixel(Int16 x, Int16 y) const;                            // 174
  void LineTo(Int16 x, Int16 y);                                    // 177
  void FillBlock(const FillPattern& p, Int16 x1, Int16 x2, Int16 y1, Int16 y2);  // 183 (40)
  void ClearViewPort();                                             // 186
  void CopyBlock(Int16 x1, Int16 x2, Int16 y1, Int16 y2, Int16 x, Int16 y);      // 198 (45)
  void NewScreen(Handle& s, bool& ok);                              // 201 (10)
  void DisposeScreen(Handle& s);                                    // 204
  void SetScreen(Handle& s);                                        // 207 (11)
  void ResetScreen();                                               // 213
  void GetPicture(Handle& p, Int16 x1, Int16 x2, Int16 y1, Int16 y2, bool& ok);  // 246 (61, 62)
  void PutPicture(Handle& p, Int16 x, Int16 y);                     // 249 (66)
  void DisposePicture(Handle& p);                                   // 252
  void LoadPicture(Handle& p, std::string_view fileName, Int16& result);  // 255 (60, 62–65)
  void ComputePictureMask(Handle& p, Word colour);                  // 261 (68, 69)
  void SavePicture(Handle& p, std::string_view fileName, Int16& result);  // 264 (67)
  Int16 PictureWidth(Handle& p) const;                              // 267
  Int16 PictureHeight(Handle& p) const;                             // 270
  void LoadFont(Handle& f, std::string_view fileName, Int16& result);     // 273 (70–72)
  void DisposeFont(Handle& f);                                      // 276 (73)
  void SetFont(Handle& f);                                          // 279 (74)
  void SetSystemFont();                                             // 282
  Int16 CharWidth(Byte ch) const;                                   // 285
  Int16 CharBase() const;                                           // 288
  Int16 CharHeight() const;                                         // 291
  void GotoXY(Int16 column, Int16 row);                             // 309
  void ClearScreen();                                               // 321
  // 354 (180): lastKey[0] the character (0 for an extended key), lastKey[1]
  // the scan code.
  void EditRead(std::string& text, const KeySet& terminators, Int16 maxLength, std::array<Byte, 2>& lastKey);
  void OpaqueText();                                                // 369
  void TransparentText();                                           // 372
  void SetBackground(const FillPattern& p, Word colour);            // 390 (2)
  void WriteString(std::string_view text);                          // 402 (75)
  void WriteChar(Byte ch);                                          // 411 (75)
  Word PaintResult() const;                                         // 417
  void ClosePaint();                                                // 420 (980)
  Int16 ScreenWidth() const;                                        // 423
  Int16 ScreenHeight() const;                                       // 426
  void SetKeySet(const KeySet& keys);                               // 429

  // ---- not operations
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
