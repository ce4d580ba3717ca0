/*
 * Unpacks two built-in bitmap tables into Font objects once, on first request, and hands out
 * shared read-only references to them.
 */
#include "driver/font.h"

#include <cstddef>

namespace velta::driver {

namespace {

#include "driver/builtin_fonts.inc"

// Every character 8 pixels wide, one byte per row.
Font MakeFont(const Byte* rows, int height, int base) {
  Font font;
  font.height = height;
  font.base = base;
  font.width.fill(8);
  for (int c = 0; c < 256; ++c) {
    // Glyphs lie back to back in code order, so with height 14 character 65 starts at byte 910.
    const Byte* first = rows + static_cast<std::ptrdiff_t>(c) * height;
    font.glyph[c].assign(first, first + height);
  }
  return font;
}

struct BuiltInFonts {
  Font large = MakeFont(kFont8x14Rows, kFont8x14Height, kFont8x14Base);
  Font small = MakeFont(kFont8x8Rows, kFont8x8Height, kFont8x8Base);
};

const BuiltInFonts& Fonts() {
  // Built on the first call and kept until program exit, so returned references stay valid.
  static const BuiltInFonts fonts;
  return fonts;
}

}  // namespace

const Font& BuiltInFont8x14() { return Fonts().large; }
const Font& BuiltInFont8x8() { return Fonts().small; }

}  // namespace velta::driver
