// The 80×25 text screen of text mode: console output lands here, and the
// frame shows it drawn with the built-in 8×14 font, light grey on black.
#include <algorithm>

#include "driver/driver.h"
#include "driver/driver_state.h"

namespace velta::driver {

namespace {

inline constexpr Byte kTextColour = 7;
inline constexpr Byte kTextBackground = 0;
inline constexpr Byte kBlank = ' ';

}  // namespace

void Driver::State::ClearTextScreen() {
  text.cells.fill(kBlank);
  text.row = 0;
  text.column = 0;
  ++version;
}

void Driver::State::RenderTextFrame() const {
  if (textFrameVersion == version && !textFrame.empty()) return;
  const Font& f = BuiltInFont8x14();
  const int width = TextScreen::kColumns * 8;
  const int height = TextScreen::kRows * 14;
  textFrame.assign(static_cast<std::size_t>(width) * height, kTextBackground);
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const Byte ch = text.cells[row * TextScreen::kColumns + column];
      const int cellWidth = std::min(8, static_cast<int>(f.width[ch]));
      const int cellHeight = std::min(14, f.height);
      if (f.glyph[ch].size() < static_cast<std::size_t>(f.height) * f.RowBytes(ch)) continue;
      for (int y = 0; y < cellHeight; ++y) {
        Byte* out = textFrame.data() + static_cast<std::size_t>(row * 14 + y) * width + column * 8;
        for (int x = 0; x < cellWidth; ++x) {
          if (f.Pixel(ch, x, y)) out[x] = kTextColour;
        }
      }
    }
  }
  textFrameVersion = version;
}

// CR returns to column 0, LF moves down a row (scrolling at the bottom), BS
// moves left, BEL is not shown, TAB moves to the next multiple of 8; every
// other byte is shown with its glyph, wrapping at the end of the row.
void Driver::ConsoleOutput(std::string_view bytes) {
  TextScreen& t = s_->text;
  auto lineFeed = [&t] {
    if (t.row + 1 < TextScreen::kRows) {
      ++t.row;
      return;
    }
    std::copy(t.cells.begin() + TextScreen::kColumns, t.cells.end(), t.cells.begin());
    std::fill(t.cells.end() - TextScreen::kColumns, t.cells.end(), kBlank);
  };
  for (char c : bytes) {
    const Byte b = static_cast<Byte>(c);
    switch (b) {
      case '\r': t.column = 0; break;
      case '\n': lineFeed(); break;
      case 0x08:
        if (t.column > 0) --t.column;
        break;
      case 0x07: break;
      case '\t': {
        const int next = std::min(TextScreen::kColumns - 1, (t.column / 8 + 1) * 8);
        t.column = next;
        break;
      }
      default:
        if (t.column >= TextScreen::kColumns) {
          t.column = 0;
          lineFeed();
        }
        t.cells[t.row * TextScreen::kColumns + t.column] = b;
        ++t.column;
        break;
    }
  }
  ++s_->version;
}

}  // namespace velta::driver
