/*
 * Checks a PSF1 header, slices the fixed-size glyphs out of the file and measures the base last,
 * because MeasureBase reads pixels and needs height, widths and rows in place.
 */
#include "tools/fontconv/psf.h"

#include <algorithm>
#include <cstddef>

namespace velta::fontconv {

namespace {

constexpr Byte kMagic0 = 0x36;
constexpr Byte kMagic1 = 0x04;
constexpr std::size_t kHeaderSize = 4;
constexpr int kGlyphs = 256;
constexpr int kWidth = 8;

bool RowInked(const driver::Font& font, Byte ch, int row) {
  for (int x = 0; x < font.width[ch]; ++x)
    if (font.Pixel(ch, x, row)) return true;
  return false;
}

}  // namespace

int MeasureBase(const driver::Font& font) {
  // With height 16 and the lowest ink in row 11, the base is 15 - 11 = 4.
  for (int row = font.height - 1; row >= 0; --row)
    if (RowInked(font, 'x', row)) return font.height - 1 - row;
  return 0;
}

std::optional<driver::Font> ReadPsf(std::span<const Byte> file, std::string* why) {
  if (file.size() < kHeaderSize || file[0] != kMagic0 || file[1] != kMagic1) {
    if (why) *why = "not a PSF1 font";
    return std::nullopt;
  }
  const int height = file[3];
  // Keeps the slices below inside the file: height 16 needs 4 + 256 * 16 = 4100 bytes. Further
  // bytes are ignored.
  if (height < 1 || height > 64 || file.size() < kHeaderSize + std::size_t{kGlyphs} * height) {
    if (why) *why = "bad or truncated PSF1 font";
    return std::nullopt;
  }
  driver::Font font;
  font.height = height;
  font.width.fill(kWidth);
  for (int c = 0; c < kGlyphs; ++c) {
    auto first = file.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + std::size_t(c) * height);
    font.glyph[c].assign(first, first + height);
  }
  font.base = MeasureBase(font);
  return font;
}

}  // namespace velta::fontconv
