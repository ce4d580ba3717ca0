// ReadPcx on any bytes; what it accepts must be a consistent image that maps
// onto both screens and survives a round trip through the 16-colour writer.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "driver/picture.h"

using namespace velta;
using namespace velta::driver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto image = ReadPcx(std::span<const Byte>(data, size));
  if (!image) return 0;
  if (image->width < 1 || image->height < 1 ||
      image->pixels.size() != static_cast<std::size_t>(image->width) * image->height)
    __builtin_trap();
  for (Byte p : image->pixels)
    if (p >= image->colours) __builtin_trap();
  for (int screen : {2, 16}) {
    const auto mapped = MapToScreen(*image, screen, screen == 2 ? kTwoColourPalette : kEgaPalette);
    if (mapped.size() != image->pixels.size()) __builtin_trap();
    for (Byte p : mapped)
      if (p >= screen) __builtin_trap();
  }
  if (image->colours <= 16) {
    std::array<std::uint32_t, 16> palette{};
    std::copy_n(image->palette.begin(), 16, palette.begin());
    auto back = ReadPcx(WritePcx16(image->width, image->height, image->pixels, palette));
    if (!back || back->pixels != image->pixels) __builtin_trap();
  }
  return 0;
}
