// ParseVideoMode on any bytes; a descriptor it accepts is a usable mode.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "driver/driver.h"

using namespace velta::driver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto mode = ParseVideoMode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!mode) return 0;
  if (mode->width < 1 || mode->width > 1024 || mode->height < 1 || mode->height > 1024 ||
      (mode->colours != 2 && mode->colours != 16) || mode->screenType < 1)
    __builtin_trap();
  for (std::uint32_t c : mode->palette)
    if (c > 0xFFFFFF) __builtin_trap();
  return 0;
}
