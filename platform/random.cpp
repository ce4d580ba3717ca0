/*
 * Steps the seed modulo 2^32, then scales it into the range.
 */
#include "platform/random.h"

namespace velta::platform {

Word Random::Next(Word range) {
  seed_ = seed_ * 134775813u + 1u;
  // Keeps the product's upper half: seed 0x80000000 with range 10 gives 5.
  return static_cast<Word>((static_cast<std::uint64_t>(seed_) * range) >> 32);
}

}  // namespace velta::platform
