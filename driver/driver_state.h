// The driver's private state and the helpers its parts share: surfaces,
// windows, saved modes, pictures, fonts, the text screen, the memory taken
// through the program's memory interface and the error channel.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

#include "driver/driver.h"
#include "platform/host.h"

namespace velta::driver {

// A block taken through the memory interface; block 0: none.
struct Allocation {
  std::uintptr_t block = 0;
  std::uint32_t size = 0;
};

// An inclusive rectangle, y upward. Empty when x1 > x2 or y1 > y2.
struct Rect {
  int x1 = 0, x2 = -1, y1 = 0, y2 = -1;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};
Rect Intersect(const Rect& a, const Rect& b);
Rect Shifted(const Rect& r, int dx, int dy);

// A drawing surface: the visible screen or an off-screen screen, one byte
// per pixel, top row first. Coordinates of Row/At are device pixels with y
// upward from the bottom row.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<Byte> pixels;
  Allocation memory;

  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * h, 0);
  }
  Byte* Row(int y) { return pixels.data() + static_cast<std::size_t>(height - 1 - y) * width; }
  const Byte* Row(int y) const { return pixels.data() + static_cast<std::size_t>(height - 1 - y) * width; }
  Rect Bounds() const { return Rect{0, width - 1, 0, height - 1}; }
};

// A window of the driver: its lower-left corner and size on the screen, the
// view port in window coordinates, the background and the text position.
struct Window {
  int x = 0, y = 0, width = 0, height = 0;
  Rect viewPort;
  FillPattern backPattern = kSolidPattern;
  Word backColour = 0;
  int posX = 0, posY = 0;
  Allocation memory;

  Rect Whole() const { return Rect{0, width - 1, 0, height - 1}; }
};

// The drawing state kept by GetWindMode for SetWindMode.
struct SavedMode {
  Handle window = 0;  // 0: full-screen mode
  Rect viewPort;
  Byte paintMode = PaintMode::Replace;
  Word colour = 0;
  Allocation memory;
};

struct Picture {
  int width = 0;
  int height = 0;
  int colours = 16;               // colours of the screen it was made for
  std::vector<Byte> pixels;       // top row first
  std::optional<Byte> maskColour; // pixels of this colour are not drawn
  Allocation memory;
  Allocation maskMemory;
};

struct LoadedFont {
  Font font;
  Allocation memory;
};

// The 80×25 text screen of text mode.
struct TextScreen {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  std::array<Byte, kColumns * kRows> cells{};
  int row = 0;
  int column = 0;
};

// Memory sizes requested through the memory interface.
inline constexpr std::uint32_t kWorkBlockSize = 256;
inline constexpr std::uint32_t kRecordSize = 32;
inline constexpr std::uint32_t kImageHeaderSize = 16;

struct Driver::State {
  explicit State(platform::Host& h) : host(h) {}

  platform::Host& host;

  // Start and the error channel
  MemoryInterface* memory = nullptr;
  Allocation workBlock;
  bool initialised = false;
  bool errorsOn = true;
  Word pendingCode = 0;   // for TakeErrorCode
  Word recordedCode = 0;  // for PaintResult

  // The video mode
  VideoMode mode;
  std::array<std::uint32_t, 256> palette{};      // of the graphics screen
  std::array<std::uint32_t, 256> textPalette{};  // of the text screen
  bool graphics = false;
  std::uint64_t version = 0;

  // Surfaces
  Surface visible;
  std::map<Handle, Surface> screens;
  Surface* target = nullptr;  // the visible surface or an element of screens
  Handle targetHandle = 0;

  // Windows
  std::map<Handle, Window> windows;
  Handle currentWindow = 0;  // 0: full-screen mode
  Window fullScreen;         // the screen as a window, for full-screen mode
  std::map<Handle, SavedMode> modes;

  // Pictures and fonts
  std::map<Handle, Picture> pictures;
  std::map<Handle, LoadedFont> fonts;
  Handle currentFont = 0;  // 0: the system font
  Handle nextHandle = 0x00010001;

  // Global drawing state
  Word colour = 15;
  Word colourMask = 15;
  Byte paintMode = PaintMode::Replace;
  Word linePattern = 0xFFFF;
  bool opaque = false;
  KeySet keySet{};

  // Text mode
  TextScreen text;
  mutable std::vector<Byte> textFrame;
  mutable std::uint64_t textFrameVersion = ~0ull;

  // Helpers (driver.cpp)
  void Fail(PaintError code);
  std::optional<Allocation> Request(std::uint32_t size);
  void Give(Allocation& a);
  Handle NewHandle() { return nextHandle++; }
  // Notes a change of what may be visible: drawing on the visible surface.
  void Touch() {
    if (target == &visible) ++version;
  }

  int MaxColour() const { return mode.colours - 1; }
  int Planes() const { return mode.colours == 2 ? 1 : 4; }
  // Memory of an image of w × h pixels at the screen's bits per pixel.
  std::uint32_t ImageSize(int w, int h) const {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(w) * h * Planes() + 7) / 8);
  }

  // Windows (windows.cpp)
  Window& Current() { return currentWindow == 0 ? fullScreen : windows.at(currentWindow); }
  const Window& Current() const { return currentWindow == 0 ? fullScreen : windows.at(currentWindow); }
  void SelectWindow(Handle w);  // precondition: 0 or a known window
  // The current view port in device coordinates, cut to the window and the
  // target surface: every drawn pixel lies inside it.
  Rect Clip() const;
  // The current window in device coordinates, cut to the target surface.
  Rect WindowArea() const;
  int DeviceX(int x) const { return Current().x + x; }
  int DeviceY(int y) const { return Current().y + y; }
  void ReleaseAll();

  // Pixels (render.cpp)
  // Draws colour c at device pixel (x, y) with the paint mode and colour mask.
  void Plot(int x, int y, Byte c) {
    Byte& p = target->Row(y)[x];
    p = Combine(p, c);
  }
  void PlotClipped(int x, int y, Byte c, const Rect& clip) {
    if (clip.Contains(x, y)) Plot(x, y, c);
  }
  // Draws a horizontal run of n pixels from device (x, y) in colour c.
  void Span(int x, int y, int n, Byte c);
  // Fills device rectangle r (already clipped) with the pattern in colour c.
  void FillRect(const Rect& r, const FillPattern& p, Byte c);
  // The paint mode and the colour mask in force, taken once for a run of
  // pixels: a copy, which the pixels written cannot change.
  struct PaintRule {
    Byte mode = PaintMode::Replace;
    Byte mask = 0;  // the colour mask cut to the screen's planes

    template <Byte Mode>
    static Byte ApplyIn(Byte old, Byte c, Byte mask) {
      Byte v = c;
      if constexpr (Mode == PaintMode::And) v = old & c;
      if constexpr (Mode == PaintMode::Or) v = old | c;
      if constexpr (Mode == PaintMode::Xor) v = old ^ c;
      return static_cast<Byte>((old & ~mask) | (v & mask));
    }
    Byte Apply(Byte old, Byte c) const {
      switch (mode) {
        case PaintMode::And: return ApplyIn<PaintMode::And>(old, c, mask);
        case PaintMode::Or: return ApplyIn<PaintMode::Or>(old, c, mask);
        case PaintMode::Xor: return ApplyIn<PaintMode::Xor>(old, c, mask);
        default: return ApplyIn<PaintMode::Replace>(old, c, mask);
      }
    }
    // Calls draw(mode) with the mode as a constant of its type, so that a
    // loop inside it decides the mode once.
    template <class F>
    void WithMode(F&& draw) const {
      switch (mode) {
        case PaintMode::And: draw(std::integral_constant<Byte, PaintMode::And>{}); break;
        case PaintMode::Or: draw(std::integral_constant<Byte, PaintMode::Or>{}); break;
        case PaintMode::Xor: draw(std::integral_constant<Byte, PaintMode::Xor>{}); break;
        default: draw(std::integral_constant<Byte, PaintMode::Replace>{}); break;
      }
    }
  };
  PaintRule Rule() const { return {paintMode, static_cast<Byte>(colourMask & MaxColour())}; }
  Byte Combine(Byte old, Byte c) const { return Rule().Apply(old, c); }
  bool FullMask() const { return (colourMask & MaxColour()) == MaxColour(); }

  // Text (text.cpp)
  const Font& CurrentFont() const;
  // Draws one glyph at the current position and advances it.
  void DrawGlyph(const Font& f, Byte ch, bool opaqueCell);
  int TextWidth(const Font& f, std::string_view text) const;

  // Editing in place (input.cpp)
  class LineEditor;

  // Text screen (textscreen.cpp)
  void ClearTextScreen();
  void RenderTextFrame() const;
};

}  // namespace velta::driver
