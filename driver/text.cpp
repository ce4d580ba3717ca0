// Fonts and text on the graphics screen. The current position is the left
// end of the baseline: the cell of a character covers the rows
// y − base … y − base + height − 1 and the columns x … x + width − 1.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "driver/driver.h"
#include "driver/driver_state.h"
#include "driver/eight_pixels.h"

namespace velta::driver {

namespace {

std::uint64_t Load8(const void* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint64_t Repeated(Byte b) { return 0x0101010101010101ull * b; }

}  // namespace

const Font& Driver::State::CurrentFont() const {
  if (currentFont != 0) {
    auto it = fonts.find(currentFont);
    if (it != fonts.end()) return it->second.font;
  }
  return mode.height >= kLargeFontMinLines ? BuiltInFont8x14() : BuiltInFont8x8();
}

int Driver::State::TextWidth(const Font& f, std::string_view text) const {
  int width = 0;
  for (char c : text) width += f.width[static_cast<Byte>(c)];
  return width;
}

// An opaque cell takes the background colour of the window under the
// character's unset pixels; both colours combine with the paint mode, so an
// opaque cell in exclusive-or mode inverts the whole cell.
void Driver::State::DrawGlyph(const Font& f, Byte ch, bool opaqueCell) {
  Window& win = Current();
  const int width = f.width[ch];
  const int rowBytes = f.RowBytes(ch);
  const bool hasBits = f.glyph[ch].size() >= static_cast<std::size_t>(f.height) * rowBytes;
  const Rect clip = Clip();
  const int left = DeviceX(win.posX);
  const int top = DeviceY(win.posY) - f.base + f.height - 1;
  const Byte fore = static_cast<Byte>(colour);
  const Byte back = static_cast<Byte>(win.backColour);
  // The columns of the cell inside the clip rectangle.
  const int first = std::max(0, clip.x1 - left), last = std::min(width - 1, clip.x2 - left);
  const PaintRule rule = Rule();
  // A pixel takes the colour drawn over it, or (an unset bit of a
  // transparent cell) stays. In replace mode the eight pixels of a whole
  // byte of the glyph row inside the clip go at once, through the colour mask.
  const std::uint64_t keep = Repeated(static_cast<Byte>(~rule.mask)), foreBytes = Repeated(fore & rule.mask),
                      backBytes = Repeated(back & rule.mask);
  rule.WithMode([&](auto mode) {
    for (int row = 0; first <= last && row < f.height; ++row) {
      const int y = top - row;
      if (y < clip.y1 || y > clip.y2) continue;
      Byte* pixels = target->Row(y);
      const Byte* bits = hasBits ? f.glyph[ch].data() + static_cast<std::size_t>(row) * rowBytes : nullptr;
      int col = first;
      if constexpr (mode == PaintMode::Replace) {
        for (; bits && col % 8 == 0 && col + 7 <= last; col += 8) {
          const std::uint64_t set = SpreadBits(bits[col / 8]) * 0xFF;
          const std::uint64_t into = opaqueCell ? ~0ull : set;
          Byte* at = pixels + left + col;
          const std::uint64_t drawn = (Load8(at) & (keep | ~into)) | (((foreBytes & set) | (backBytes & ~set)) & into);
          std::memcpy(at, &drawn, sizeof drawn);
        }
      }
      for (; col <= last; ++col) {
        const bool set = bits && ((bits[col >> 3] >> (7 - (col & 7))) & 1);
        Byte& p = pixels[left + col];
        const Byte over = PaintRule::ApplyIn<mode>(p, set ? fore : back, rule.mask);
        p = set || opaqueCell ? over : p;
      }
    }
  });
  win.posX += width;
}

// Fonts

// Keeps the face of the file for the screen mode in force; the heap holds
// that face only. Result 0: loaded; else the code of the error: the file
// could not be read (FontFileUnopened) or is not a font (BadFontFile);
// negated for memory (NoFontMemory).
void Driver::LoadFont(Handle& f, std::string_view fileName, Int16& result) {
  State& s = *s_;
  f = 0;
  int dosError = 0;
  auto file = s.host.dos.ReadFile(fileName, dosError, kLargestFonFile);
  if (!file && dosError == platform::DosError::kInsufficientMemory) {
    result = Code(PaintError::BadFontFile);
    s.Fail(PaintError::BadFontFile);
    return;
  }
  if (!file) {
    result = Code(PaintError::FontFileUnopened);
    s.Fail(PaintError::FontFileUnopened);
    return;
  }
  auto faces = ReadFon(*file);
  if (!faces) {
    result = Code(PaintError::BadFontFile);
    s.Fail(PaintError::BadFontFile);
    return;
  }
  Font font = FaceForScreen(*faces, s.mode.height);
  std::uint32_t size = kImageHeaderSize + static_cast<std::uint32_t>(font.width.size());
  for (const auto& g : font.glyph) size += static_cast<std::uint32_t>(g.size());
  auto memory = s.Request(size);
  if (!memory) {
    result = -Code(PaintError::NoFontMemory);
    s.Fail(PaintError::NoFontMemory);
    return;
  }
  f = s.NewHandle();
  s.fonts.emplace(f, LoadedFont{std::move(font), *memory});
  result = 0;
}

// Disposing the current font selects the system font.
void Driver::DisposeFont(Handle& f) {
  State& s = *s_;
  auto it = s.fonts.find(f);
  if (it == s.fonts.end()) {
    s.Fail(PaintError::DisposedFontBad);
    return;
  }
  if (s.currentFont == f) s.currentFont = 0;
  s.Give(it->second.memory);
  s.fonts.erase(it);
  f = 0;
}

void Driver::SetFont(Handle& f) {
  State& s = *s_;
  if (!s.fonts.contains(f)) {
    s.Fail(PaintError::SetFontBad);
    return;
  }
  s.currentFont = f;
}

// The built-in font of the screen: 8×14 on 350 lines or more, 8×8 below.
void Driver::SetSystemFont() { s_->currentFont = 0; }

Int16 Driver::CharWidth(Byte ch) const { return static_cast<Int16>(s_->CurrentFont().width[ch]); }
Int16 Driver::CharBase() const { return static_cast<Int16>(s_->CurrentFont().base); }
Int16 Driver::CharHeight() const { return static_cast<Int16>(s_->CurrentFont().height); }

// Writing

// CR moves to x = 0 of the window, LF one CharHeight down; every other byte
// is drawn with its glyph.
void Driver::WriteChar(Byte ch) {
  State& s = *s_;
  const Font& f = s.CurrentFont();
  if (f.height <= 0) {
    s.Fail(PaintError::NoTextFont);
    return;
  }
  Window& win = s.Current();
  if (ch == '\r') {
    win.posX = 0;
  } else if (ch == '\n') {
    win.posY -= f.height;
  } else {
    s.DrawGlyph(f, ch, s.opaque);
    s.Touch();
  }
}

void Driver::WriteString(std::string_view text) {
  State& s = *s_;
  if (s.CurrentFont().height <= 0) {
    s.Fail(PaintError::NoTextFont);
    return;
  }
  TraceText(text);
  for (char c : text) WriteChar(static_cast<Byte>(c));
}

void Driver::TraceText(std::string_view bytes) {
  State& s = *s_;
  if (!s.host.trace.Active()) return;
  const Window& win = s.Current();
  s.host.trace.Text(s.host.Now(), s.DeviceX(win.posX), s.DeviceY(win.posY), s.colour, bytes);
}

// Column and row count from 1 at the top left of the window; columns are
// 8 pixels wide, rows CharHeight high, and the position is the baseline.
void Driver::GotoXY(Int16 column, Int16 row) {
  State& s = *s_;
  const Font& f = s.CurrentFont();
  Window& win = s.Current();
  win.posX = (column - 1) * 8;
  win.posY = win.height - row * f.height + f.base;
}

}  // namespace velta::driver
