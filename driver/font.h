// Bitmap fonts: the .FON file format (documented in data/README.md) and the
// built-in fonts, 8×14 for the 350-line screen and 8×8 for the 200-line
// screen, indexed by code page 866 byte.
#pragma once
#include <array>
#include <cstddef>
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

// One face of a font file: the font for screens of at least `minLines`
// pixel lines.
struct FontFace {
  int minLines = 0;
  Font font;
};
using FontFaces = std::vector<FontFace>;

inline constexpr int kMaxFontFaces = 8;
// The longest valid .FON file, in bytes: every face of the largest cells
// (64 × 64 pixels) after the magic, the version and the face count.
inline constexpr std::size_t kLargestFonFile = 8 + 1 + 1 + kMaxFontFaces * (2 + 2 + 256 + 256 * 64 * 8);

// Screens of at least this many lines take the 14-pixel fonts (the built-in
// 8×14 font, the 14-pixel face of VELTA.FON); smaller screens the 8-pixel ones.
inline constexpr int kLargeFontMinLines = 350;

// Reads a .FON file: version 1 gives one face of minLines 0, version 2 its
// faces in increasing minLines, the first 0. nullopt when it is not a valid
// font (error 71).
std::optional<FontFaces> ReadFon(std::span<const Byte> file, std::string* why = nullptr);

// The face for a screen of `screenLines` lines: the one with the greatest
// minLines not above it. Pre: `faces` as ReadFon gives them.
const Font& FaceForScreen(const FontFaces& faces, int screenLines);

// Version 1, one face.
std::vector<Byte> WriteFon(const Font& font);
// Version 2. Pre: 1..kMaxFontFaces faces, minLines increasing from 0 and
// below 65536.
std::vector<Byte> WriteFon(std::span<const FontFace> faces);

// The built-in fonts (from the public-domain console fonts in code page 866
// order, converted once into driver/builtin_fonts.inc).
const Font& BuiltInFont8x14();
const Font& BuiltInFont8x8();

}  // namespace velta::driver
