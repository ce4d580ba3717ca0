// Console fonts in the PSF version 1 format: 256 (or 512) glyphs of 8 pixels
// width, one byte per row, in the order of the font's code page.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "driver/font.h"
#include "platform/types.h"

namespace velta::fontconv {

// Reads the first 256 glyphs of a PSF1 font, each 8 pixels wide, with the
// base measured from the glyphs (see MeasureBase). nullopt on anything else.
std::optional<driver::Font> ReadPsf(std::span<const Byte> file, std::string* why = nullptr);

// Rows of the cell below the baseline: those under the lowest inked row of
// "x", which sits on the baseline in every Latin font. 0 when "x" is blank.
int MeasureBase(const driver::Font& font);

}  // namespace velta::fontconv
