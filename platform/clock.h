// The real clock or the virtual clock of a scripted run, in milliseconds.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace velta::platform {

struct DosTime {
  Word hour, minute, second, hundredths;
};
struct DosDate {
  Word year, month, day, dayOfWeek;
};

class Clock {
 public:
  // The virtual clock starts at a fixed instant and moves only by Advance.
  explicit Clock(bool isVirtual);

  bool IsVirtual() const { return virtual_; }
  // Milliseconds since the clock was made.
  std::uint64_t NowMs() const;
  // Virtual clock only. The virtual clock stops after 2^63 ms: time asked
  // for beyond that passes at once. Its DOS date and time stop at the end of
  // DOS's calendar (31 December 2107).
  void Advance(std::uint64_t ms);
  // Whether the virtual clock has stopped.
  bool AtEnd() const;
  // The moment `ms` from now. On the virtual clock it is never past the
  // clock's end: a moment asked for beyond it has come when the clock
  // stops, so that a loop waiting for it ends.
  std::uint64_t Later(std::uint64_t ms) const;

  // The DOS system clock (function 2Ch / 2Ah).
  DosTime Time() const;
  DosDate Date() const;
  // The run-time library's Randomize seed: from the DOS time.
  std::uint32_t RandomSeed() const;

 private:
  std::int64_t CalendarMs() const;

  bool virtual_;
  std::uint64_t virtualMs_ = 0;
  std::int64_t startUnixMs_;  // real: the moment the clock was made
  std::int64_t startSteadyMs_ = 0;  // real: the same moment on the steady clock
};

}  // namespace velta::platform
