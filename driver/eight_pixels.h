// Eight pixels of a bit row at once: a byte of a glyph row or of a picture's
// plane, bit 7 the leftmost pixel, spread over the eight bytes of a 64-bit
// word in the order of memory (stored with memcpy, byte i is pixel i).
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/types.h"

namespace velta::driver {

// The eight bits of `bits` as eight bytes of 0 or 1. Times 0xFF it is a
// mask of the set pixels; shifted left by p, the bit of plane p.
inline std::uint64_t SpreadBits(Byte bits) {
  static const std::array<std::array<Byte, 8>, 256> spread = [] {
    std::array<std::array<Byte, 8>, 256> s{};
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i) s[b][i] = static_cast<Byte>((b >> (7 - i)) & 1);
    return s;
  }();
  std::uint64_t v;
  std::memcpy(&v, spread[bits].data(), sizeof v);
  return v;
}

}  // namespace velta::driver
