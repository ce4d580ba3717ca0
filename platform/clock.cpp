#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace velta::platform {

namespace {

using namespace std::chrono;

// The instant a virtual clock starts at, as a civil date and time without a
// time zone, so that a scripted run sees the same clock everywhere.
constexpr sys_days kVirtualStartDay = year{1994} / September / 1;
constexpr std::int64_t kVirtualStartMs = duration_cast<milliseconds>(
    kVirtualStartDay.time_since_epoch() + hours{9}).count();

// Where a virtual clock stops, in ms: far beyond any wait a program makes,
// with room for the sums of instants and time limits.
constexpr std::uint64_t kVirtualEndMs = std::uint64_t{1} << 63;
// The last moment a DOS clock can show (31 December 2107), in ms of a
// virtual clock: the DOS date and time stay there when the clock goes on.
constexpr std::uint64_t kCalendarEndMs = static_cast<std::uint64_t>(
    duration_cast<milliseconds>(sys_days{year{2107} / December / 31}.time_since_epoch() + hours{24}).count() -
    10 - kVirtualStartMs);

std::int64_t SystemMs() {
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SteadyMs() {
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Date and time of `ms` since 1970 read as a civil instant.
std::tm CivilTime(std::int64_t ms) {
  sys_days day = floor<days>(sys_time<milliseconds>(milliseconds{ms}));
  year_month_day ymd{day};
  hh_mm_ss tod{milliseconds{ms} - day.time_since_epoch()};
  std::tm tm{};
  tm.tm_year = static_cast<int>(ymd.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  tm.tm_wday = static_cast<int>(weekday{day}.c_encoding());
  tm.tm_hour = static_cast<int>(tod.hours().count());
  tm.tm_min = static_cast<int>(tod.minutes().count());
  tm.tm_sec = static_cast<int>(tod.seconds().count());
  return tm;
}

// Local date and time of `ms` since 1970 (the real clock).
std::tm LocalTime(std::int64_t ms) {
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return tm;
}

struct Instant {
  std::tm tm;
  int hundredths;
};

Instant InstantOf(bool isVirtual, std::int64_t ms) {
  return {isVirtual ? CivilTime(ms) : LocalTime(ms), static_cast<int>((ms % 1000) / 10)};
}

}  // namespace

Clock::Clock(bool isVirtual)
    : virtual_(isVirtual),
      startUnixMs_(isVirtual ? kVirtualStartMs : SystemMs()),
      startSteadyMs_(isVirtual ? 0 : SteadyMs()) {}

std::uint64_t Clock::NowMs() const {
  if (virtual_) return virtualMs_;
  return static_cast<std::uint64_t>(SteadyMs() - startSteadyMs_);
}

void Clock::Advance(std::uint64_t ms) {
  if (virtual_) virtualMs_ += std::min(ms, kVirtualEndMs - virtualMs_);
}

bool Clock::AtEnd() const { return virtual_ && virtualMs_ >= kVirtualEndMs; }

std::uint64_t Clock::Later(std::uint64_t ms) const {
  const std::uint64_t now = NowMs();
  const std::uint64_t last = virtual_ ? kVirtualEndMs : ~std::uint64_t{0};
  return ms > last - std::min(now, last) ? last : now + ms;
}

// The clock's instant as milliseconds since 1970, within DOS's calendar.
std::int64_t Clock::CalendarMs() const {
  const std::uint64_t now = NowMs();
  return startUnixMs_ + static_cast<std::int64_t>(virtual_ ? std::min(now, kCalendarEndMs) : now);
}

DosTime Clock::Time() const {
  std::int64_t ms = CalendarMs();
  Instant now = InstantOf(virtual_, ms);
  return {static_cast<Word>(now.tm.tm_hour), static_cast<Word>(now.tm.tm_min),
          static_cast<Word>(now.tm.tm_sec), static_cast<Word>(now.hundredths)};
}

DosDate Clock::Date() const {
  std::int64_t ms = CalendarMs();
  Instant now = InstantOf(virtual_, ms);
  return {static_cast<Word>(now.tm.tm_year + 1900), static_cast<Word>(now.tm.tm_mon + 1),
          static_cast<Word>(now.tm.tm_mday), static_cast<Word>(now.tm.tm_wday)};
}

// As the run-time library's Randomize: CX:DX of function 2Ch, i.e. hours,
// minutes, seconds and hundredths from the high byte down.
std::uint32_t Clock::RandomSeed() const {
  DosTime t = Time();
  return static_cast<std::uint32_t>(t.hour) << 24 | static_cast<std::uint32_t>(t.minute) << 16 |
         static_cast<std::uint32_t>(t.second) << 8 | t.hundredths;
}

}  // namespace velta::platform
