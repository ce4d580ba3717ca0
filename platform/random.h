// The run-time library's random generator: a linear congruential generator
// over a 32-bit seed, seeded from the DOS clock (Randomize). With the
// virtual clock of a scripted run the seed is the same every run, so the
// same script over the same data draws the same numbers.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace velta::platform {

class Random {
 public:
  void Seed(std::uint32_t seed) { seed_ = seed; }
  std::uint32_t seed() const { return seed_; }
  // A number 0 … range − 1; 0 when range is 0.
  Word Next(Word range);

 private:
  std::uint32_t seed_ = 0;
};

}  // namespace velta::platform
