// ReadFon on any bytes; a font it accepts is written back to the same bytes
// and reads again as the same font.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "driver/font.h"

using namespace velta;
using namespace velta::driver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> file(data, size);
  auto font = ReadFon(file);
  if (!font) return 0;
  const auto written = WriteFon(*font);
  if (!std::equal(written.begin(), written.end(), file.begin(), file.end())) __builtin_trap();
  auto again = ReadFon(written);
  if (!again || again->height != font->height || again->base != font->base || again->width != font->width ||
      again->glyph != font->glyph)
    __builtin_trap();
  for (int c = 0; c < 256; ++c)
    for (int row = 0; row < font->height; ++row)
      for (int x = 0; x < font->width[c]; ++x) (void)font->Pixel(static_cast<Byte>(c), x, row);
  return 0;
}
