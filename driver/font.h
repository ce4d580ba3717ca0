// Bitmap fonts: the .FON file format (documented in data/README.md) and the
// built-in fonts, 8×14 for the 350-line screen and 8×8 for the 200-line
// screen, indexed by code page 866 byte.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace velta::driver {

struct Font {
  int height = 0;                     // cell height in pixels (the line spacing)
  int base = 0;                       // pixel rows of the cell below the baseline
  std::array<Byte, 256> width{};      // advance width per character, 0..64
  // Per character: `height` rows of ceil(width / 8) bytes each, bit 7 of the
  // first byte the leftmost pixel, top row first.
  std::array<std::vector<Byte>, 256> glyph;

  int RowBytes(Byte ch) const { return (width[ch] + 7) / 8; }
  bool Pixel(Byte ch, int x, int row) const {
    return (glyph[ch][row * RowBytes(ch) + x / 8] >> (7 - x % 8)) & 1;
  }
};

// Reads a .FON file; nullopt when it is not a valid font (error 71).
std::optional<Font> ReadFon(std::span<const Byte> file, std::string* why = nullptr);
std::vector<Byte> WriteFon(const Font& font);

// The built-in fonts (from the public-domain console fonts in code page 866
// order, converted once into driver/builtin_fonts.inc).
const Font& BuiltInFont8x14();
const Font& BuiltInFont8x8();

}  // namespace velta::driver
