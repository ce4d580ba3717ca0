#include "driver/font.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace velta::driver {

namespace {

constexpr std::string_view kMagic = "VELTAFON";
constexpr Byte kVersion = 1;
constexpr int kMaxHeight = 64;
constexpr int kMaxWidth = 64;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kHeightAt = 9;
constexpr std::size_t kBaseAt = 10;
constexpr std::size_t kWidthsAt = 11;
constexpr std::size_t kGlyphsAt = kWidthsAt + 256;

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

std::size_t GlyphBytes(int height, int width) { return static_cast<std::size_t>(height) * ((width + 7) / 8); }

// The bits of a row's last byte beyond the character's width.
Byte PaddingMask(int width) { return width % 8 == 0 ? 0 : static_cast<Byte>(0xFF >> (width % 8)); }

bool CheckHeader(std::span<const Byte> file, std::string* why) {
  if (file.size() < kGlyphsAt || !std::equal(kMagic.begin(), kMagic.end(), file.begin()))
    return Fail(why, "not a font file");
  if (file[kVersionAt] != kVersion) return Fail(why, "unknown font version");
  if (file[kHeightAt] < 1 || file[kHeightAt] > kMaxHeight) return Fail(why, "bad cell height");
  if (file[kBaseAt] >= file[kHeightAt]) return Fail(why, "bad base");
  for (std::size_t c = 0; c < 256; ++c)
    if (file[kWidthsAt + c] > kMaxWidth) return Fail(why, "bad character width");
  return true;
}

bool CheckLength(std::span<const Byte> file, std::string* why) {
  std::size_t size = kGlyphsAt;
  for (std::size_t c = 0; c < 256; ++c) size += GlyphBytes(file[kHeightAt], file[kWidthsAt + c]);
  return file.size() == size || Fail(why, file.size() < size ? "font file truncated" : "font file too long");
}

// Reads one glyph; false when a padding bit is set.
bool ReadGlyph(std::span<const Byte> bytes, int width, std::vector<Byte>& glyph) {
  glyph.assign(bytes.begin(), bytes.end());
  const std::size_t rowBytes = (width + 7) / 8;
  const Byte padding = PaddingMask(width);
  for (std::size_t end = rowBytes; end <= glyph.size() && rowBytes > 0; end += rowBytes)
    if (glyph[end - 1] & padding) return false;
  return true;
}

}  // namespace

std::optional<Font> ReadFon(std::span<const Byte> file, std::string* why) {
  if (!CheckHeader(file, why) || !CheckLength(file, why)) return std::nullopt;
  Font font;
  font.height = file[kHeightAt];
  font.base = file[kBaseAt];
  std::copy_n(file.begin() + kWidthsAt, 256, font.width.begin());
  std::size_t at = kGlyphsAt;
  for (int c = 0; c < 256; ++c) {
    const std::size_t n = GlyphBytes(font.height, font.width[c]);
    if (!ReadGlyph(file.subspan(at, n), font.width[c], font.glyph[c])) {
      Fail(why, "glyph bits beyond the character width");
      return std::nullopt;
    }
    at += n;
  }
  return font;
}

// Pre: the font is well formed (height 1..64, base below height, widths up
// to 64). A glyph shorter than its size is completed with blank rows, and
// bits beyond a character's width are cleared, so the result always reads.
std::vector<Byte> WriteFon(const Font& font) {
  std::vector<Byte> out(kMagic.begin(), kMagic.end());
  out.push_back(kVersion);
  out.push_back(static_cast<Byte>(font.height));
  out.push_back(static_cast<Byte>(font.base));
  out.insert(out.end(), font.width.begin(), font.width.end());
  for (int c = 0; c < 256; ++c) {
    const std::size_t n = GlyphBytes(font.height, font.width[c]);
    std::vector<Byte> glyph = font.glyph[c];
    glyph.resize(n, 0);
    const std::size_t rowBytes = (font.width[c] + 7) / 8;
    for (std::size_t end = rowBytes; end <= n && rowBytes > 0; end += rowBytes)
      glyph[end - 1] = static_cast<Byte>(glyph[end - 1] & ~PaddingMask(font.width[c]));
    out.insert(out.end(), glyph.begin(), glyph.end());
  }
  return out;
}

}  // namespace velta::driver
