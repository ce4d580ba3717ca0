// Bitmap fonts in the BDF text format, as written by otf2bdf: glyphs indexed
// by Unicode code point, converted to a font indexed by code page 866 byte.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "driver/font.h"

namespace velta::fontconv {

// Each code page 866 byte takes the glyph of its code point (DWIDTH as its
// width); a byte whose character the BDF lacks gets width 0. The cell
// reaches from FONT_ASCENT above to FONT_DESCENT below the baseline, widened
// where a glyph reaches further, so no ink is lost; base is the part below.
// nullopt when the text is not a usable BDF or the cell exceeds 64 pixels.
std::optional<driver::Font> ReadBdf(std::string_view text, std::string* why = nullptr);

}  // namespace velta::fontconv
