#include "platform/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

namespace velta::platform {
namespace {

TEST(Clock, TheVirtualClockStartsAtAFixedInstantAndMovesOnlyByAdvance) {
  Clock clock(true);
  EXPECT_EQ(clock.NowMs(), 0u);
  DosDate d = clock.Date();
  DosTime t = clock.Time();
  EXPECT_EQ((std::array<int, 4>{d.year, d.month, d.day, d.dayOfWeek}), (std::array<int, 4>{1994, 9, 1, 4}));
  EXPECT_EQ((std::array<int, 4>{t.hour, t.minute, t.second, t.hundredths}), (std::array<int, 4>{9, 0, 0, 0}));
  EXPECT_EQ(clock.RandomSeed(), 0x09000000u);

  clock.Advance(61234);
  t = clock.Time();
  EXPECT_EQ((std::array<int, 4>{t.hour, t.minute, t.second, t.hundredths}), (std::array<int, 4>{9, 1, 1, 23}));
  // The seed packs hour, minute, second and hundredths into one byte each: 9:01:01.23 gives 09 01
  // 01 17h. The remaining 4 ms of the 61234 are dropped.
  EXPECT_EQ(clock.RandomSeed(), 0x09010117u);

  clock.Advance(15ull * 3600 * 1000);  // past midnight
  d = clock.Date();
  EXPECT_EQ((std::array<int, 3>{d.month, d.day, d.dayOfWeek}), (std::array<int, 3>{9, 2, 5}));
  EXPECT_EQ(clock.Time().hour, 0);
  EXPECT_EQ(Clock(true).RandomSeed(), 0x09000000u);  // every virtual run draws the same numbers
}

// A moment asked for beyond the virtual clock's end is its end, which the
// stopped clock has reached: a time limit there has come.
TEST(Clock, MomentsStopAtTheEndOfTheVirtualClock) {
  const std::uint64_t end = std::uint64_t{1} << 63;
  Clock clock(true);
  EXPECT_EQ(clock.Later(500), 500u);
  EXPECT_EQ(clock.Later(~std::uint64_t{0}), end);
  clock.Advance(end - 100);
  EXPECT_EQ(clock.Later(99), end - 1);
  EXPECT_EQ(clock.Later(200), end);
  clock.Advance(~std::uint64_t{0});
  EXPECT_TRUE(clock.AtEnd());
  EXPECT_EQ(clock.NowMs(), end);
  EXPECT_EQ(clock.Later(9000), clock.NowMs());
}

TEST(Clock, TheRealClockRuns) {
  Clock clock(false);
  std::uint64_t before = clock.NowMs();
  clock.Advance(100000);  // only a virtual clock can be moved
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::uint64_t after = clock.NowMs();
  EXPECT_GE(after - before, 20u);
  // Fails if Advance had moved the real clock, since that alone would add 100000 ms.
  EXPECT_LT(after, 100000u);
  EXPECT_GE(clock.Date().year, 2020);
}

}  // namespace
}  // namespace velta::platform
