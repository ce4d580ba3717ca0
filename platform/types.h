// Basic machine types of the PC the programs run on.
#pragma once
#include <cstdint>

namespace velta {

using Byte = std::uint8_t;
using Word = std::uint16_t;
using Int16 = std::int16_t;
using LongInt = std::int32_t;

}  // namespace velta
