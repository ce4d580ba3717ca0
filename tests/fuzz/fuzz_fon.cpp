// ReadFon on any bytes; a font it accepts is written back to the same bytes
// (in the version it was read in) and reads again as the same faces.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "driver/font.h"

using namespace velta;
using namespace velta::driver;

namespace {

bool SameFaces(const FontFaces& a, const FontFaces& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FontFace& x, const FontFace& y) {
    return x.minLines == y.minLines && x.font.height == y.font.height && x.font.base == y.font.base &&
           x.font.width == y.font.width && x.font.glyph == y.font.glyph;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> file(data, size);
  auto faces = ReadFon(file);
  if (!faces) return 0;
  const auto written = file[8] == 1 ? WriteFon(faces->front().font) : WriteFon(*faces);
  if (!std::equal(written.begin(), written.end(), file.begin(), file.end())) __builtin_trap();
  auto again = ReadFon(written);
  if (!again || !SameFaces(*again, *faces)) __builtin_trap();
  for (const FontFace& face : *faces)
    for (int c = 0; c < 256; ++c)
      for (int row = 0; row < face.font.height; ++row)
        for (int x = 0; x < face.font.width[c]; ++x) (void)face.font.Pixel(static_cast<Byte>(c), x, row);
  // The face for a screen is the last one whose minLines it reaches.
  for (const FontFace& face : *faces) {
    const Font& chosen = FaceForScreen(*faces, face.minLines);
    if (&chosen != &face.font || (face.minLines > 0 && &FaceForScreen(*faces, face.minLines - 1) == &face.font))
      __builtin_trap();
  }
  return 0;
}
