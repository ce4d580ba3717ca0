#include "platform/host.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/backends/headless/headless_backend.h"
#include "tests/platform/temp_dir.h"

namespace velta::platform {
namespace {

using namespace velta::literals;
using velta::testing::TempDir;

// A screen of its own size whose version the test moves on.
class FakeScreen : public FrameSource {
 public:
  FakeScreen(int width, int height) : width_(width), height_(height), pixels_(width * height, 1) {
    palette_[1] = 0x00AA00;
  }
  FrameView Frame() const override { return {width_, height_, pixels_.data(), palette_.data()}; }
  std::uint64_t Version() const override { return version; }
  std::pair<int, int> GraphicsScreenSize() const override { return {width_, height_}; }
  std::uint64_t version = 1;

 private:
  int width_, height_;
  std::vector<Byte> pixels_;
  std::array<std::uint32_t, 256> palette_{};
};

// Records what the host asks of its backend.
class RecordingBackend : public Backend {
 public:
  struct Log {
    int presents = 0;
    // deadline − now at each wait, none without a deadline; a wait whose
    // deadline is now may see the clock a millisecond later, below 0.
    std::vector<std::optional<std::int64_t>> waitSlack;
    std::size_t deliverAtWait = ~std::size_t{0};  // the wait (0-based) that delivers input
  };
  explicit RecordingBackend(Log& log) : log_(log) {}
  void Present(const FrameView&, const MouseDevice&) override { ++log_.presents; }
  bool Wait(Host& host, std::optional<std::uint64_t> deadline) override {
    if (deadline)
      log_.waitSlack.push_back(static_cast<std::int64_t>(*deadline) - static_cast<std::int64_t>(host.Now()));
    else
      log_.waitSlack.push_back(std::nullopt);
    return log_.waitSlack.size() - 1 == log_.deliverAtWait;
  }

 private:
  Log& log_;
};

class HostTest : public ::testing::Test {
 protected:
  // A headless host on the virtual clock, with `script` as its input.
  Host& Make(const std::string& script = "", unsigned heapKB = 16 * 1024) {
    Options o;
    o.dataDir = dir.path();
    o.headless = true;
    o.heapKB = heapKB;
    o.snapshotDir = shots.path();
    return Adopt(std::make_unique<Host>(o, MakeHeadlessBackend(), script));
  }
  Host& Adopt(std::unique_ptr<Host> h) {
    host = std::move(h);
    host->out = &out;
    host->err = &err;
    host->trace.KeepInMemory();
    SetCurrentHost(host.get());
    return *host;
  }
  void TearDown() override { SetCurrentHost(nullptr); }

  // Runs `body`, which must end the program; returns the halt code.
  template <typename Body>
  std::optional<int> HaltCodeOf(Body body) {
    try {
      body();
    } catch (const HaltSignal& h) {
      return h.code;
    }
    return std::nullopt;
  }

  TempDir dir;
  TempDir shots;  // the snapshots, apart from the data
  std::ostringstream out, err;
  std::unique_ptr<Host> host;
};

TEST_F(HostTest, HeapOverflowIsRunTimeError203) {
  Host& h = Make("", 1);
  h.heap.Allocate(1000);
  EXPECT_EQ(h.heap.MaxAvail(), 24u);
  EXPECT_FALSE(h.heap.TryAllocate(25));
  EXPECT_EQ(HaltCodeOf([&] { h.heap.Allocate(25); }), 203);
  EXPECT_EQ(h.exit.exitCode, 203);
  EXPECT_TRUE(h.exit.errorAddr);
  EXPECT_EQ(h.exit.ProcessStatus(), 203);
  EXPECT_EQ(h.heap.Used(), 1000u);

  h.heap.SetCapacity(500);
  EXPECT_EQ(h.heap.MaxAvail(), 0u);
  h.heap.Release(5000);
  EXPECT_EQ(h.heap.Used(), 0u);
  EXPECT_EQ(h.heap.MaxAvail(), 500u);
}

TEST_F(HostTest, DevicesFollowTheOptions) {
  Options o;
  o.dataDir = dir.path();
  o.headless = true;
  o.mouse = false;
  o.adapter = Adapter::Hercules;
  TempDir floppy;
  o.drives['A'] = floppy.path();
  o.currentDrive = 'A';
  Host& h = Adopt(std::make_unique<Host>(o, MakeHeadlessBackend()));
  EXPECT_FALSE(h.mouse.Installed());
  EXPECT_EQ(h.video.adapter(), Adapter::Hercules);
  EXPECT_EQ(h.dos.CurrentDrive(), 'A');
  EXPECT_EQ(h.dos.MediaByte('A'), Byte{0xF0});
  EXPECT_TRUE(h.clock.IsVirtual());
  EXPECT_TRUE(h.Scripted());

  o.headless = false;
  o.currentDrive = 'B';
  EXPECT_THROW(Host(o, MakeHeadlessBackend()), std::runtime_error);
}

TEST_F(HostTest, AHostWithoutABackendIsRefused) {
  Options o;
  o.dataDir = dir.path();
  o.headless = true;
  EXPECT_THROW(Host(o, nullptr), std::invalid_argument);
}

TEST_F(HostTest, ConsoleOutputGoesToScreenStdoutAndTrace) {
  Host& h = Make();
  std::string screen;
  h.SetConsoleScreen([&](std::string_view bytes) { screen += bytes; });
  h.ConsoleWrite("\a\r\nKolvo driver NOT loaded\r\n");
  h.ConsoleWrite("Не хватает памяти. Дальнейшая pабота невозможна"_cp866);
  h.ConsoleWrite("\r\nA\rB");
  h.ConsoleWrite("\n");
  h.ConsoleWrite("Läsfel\r\n"_cp437, CodePage::Cp437);

  EXPECT_EQ(screen.substr(0, 3), "\a\r\n");
  EXPECT_EQ(screen.size(), 3 + 25 + 47 + 2 + 3 + 1 + 8u);
  EXPECT_EQ(out.str(),
            "\a\nKolvo driver NOT loaded\nНе хватает памяти. Дальнейшая pабота невозможна\nAB\nLäsfel\n");
  EXPECT_EQ(h.trace.Lines(),
            "{\"t\":0,\"ev\":\"console\",\"s\":\"\\u0007\"}\n"
            "{\"t\":0,\"ev\":\"console\",\"s\":\"Kolvo driver NOT loaded\"}\n"
            "{\"t\":0,\"ev\":\"console\",\"s\":\"Не хватает памяти. Дальнейшая pабота невозможна\"}\n"
            "{\"t\":0,\"ev\":\"console\",\"s\":\"AB\"}\n"
            "{\"t\":0,\"ev\":\"console\",\"s\":\"Läsfel\"}\n");
}

TEST_F(HostTest, StandardOutputGoesThroughTheRoutineInForce) {
  Host& h = Make();
  h.StdWrite("HALT(");
  h.StdWriteLine("1)");
  EXPECT_EQ(out.str(), "HALT(1)\n");

  std::vector<std::string> calls;
  h.outputRoutine.write = [&](std::string_view bytes, CodePage) { calls.emplace_back(bytes); };
  h.StdWriteLine("500");
  EXPECT_EQ(calls, std::vector<std::string>{"500\r\n"});
  h.outputRoutine = h.ConsoleRoutine();
  h.StdWrite("x");
  EXPECT_EQ(out.str(), "HALT(1)\nx");
}

TEST_F(HostTest, ConsoleReadLineEchoesAndEditsUntilEnter) {
  Host& h = Make("type ab\nkey Backspace Left c Enter\n");
  EXPECT_EQ(h.ConsoleReadLine(), "ac");
  EXPECT_EQ(out.str(), "ab\b \bc\n");
  EXPECT_EQ(h.trace.Lines(), "{\"t\":0,\"ev\":\"console\",\"s\":\"ac\"}\n");
}

TEST_F(HostTest, ScriptedInputArrivesAtIdlePoints) {
  Host& h = Make("wait 500\nkey x F1\n");
  while (!h.KeyPressed()) {
  }
  EXPECT_EQ(h.Now(), 500u);
  EXPECT_EQ(h.ReadKey(), 'x');
  EXPECT_EQ(h.ReadKey(), 0);
  EXPECT_EQ(h.ReadKey(), 0x3B);
  EXPECT_FALSE(h.ScriptActive());
}

// Empty polls let a script's wait pass a millisecond at a time at first,
// then at once up to its end or to the moment the polling loop asked to be
// woken by, after which a new row of quick polls starts.
TEST_F(HostTest, PollsLetAScriptWaitPassUpToTheNextMomentTheProgramCanAct) {
  auto quick = [](std::uint64_t from) {
    std::vector<std::uint64_t> t;
    for (std::uint64_t i = 1; i <= 8; ++i) t.push_back(from + i);
    return t;
  };
  auto join = [](std::vector<std::uint64_t> a, const std::vector<std::uint64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* script;
    std::optional<std::uint64_t> wakeBy;
    std::vector<std::uint64_t> seen;  // the clock after each empty poll
  } cases[] = {
      {"wait 500\nkey x\n", std::nullopt, join(quick(0), {500})},
      {"wait 500\nkey x\n", 100, join(join(quick(0), {100}), join(quick(100), {500}))},
      {"wait 500\nkey x\n", 3, join(join({1, 2, 3}, quick(3)), {500})},
      {"wait 999999999999\nkey x\n", std::nullopt, join(quick(0), {999999999999})},
      {"wait 5\nwait 7\nkey x\n", std::nullopt, join(quick(0), {12})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + (c.wakeBy ? " woken by " + std::to_string(*c.wakeBy) : ""));
    Host& h = Make(c.script);
    if (c.wakeBy) h.WakeBy(*c.wakeBy);
    std::vector<std::uint64_t> seen;
    while (!h.KeyPressed() && seen.size() < 100) seen.push_back(h.Now());
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(h.ReadKey(), 'x');
  }
}

// Keys the program has not read yet are something it can act on: polls let
// a wait pass only a millisecond at a time while they wait, and the minute
// of an exhausted script counts from when they have been read.
TEST_F(HostTest, UnreadKeysKeepTheClockFromJumping) {
  Host& h = Make("key a\nwait 500\nkey b\n");
  h.IdlePoll();  // a arrives
  for (int i = 0; i < 20; ++i) h.IdlePoll();
  EXPECT_EQ(h.Now(), 20u);
  EXPECT_EQ(h.ReadKey(), 'a');
  while (!h.KeyPressed()) {
  }
  EXPECT_EQ(h.Now(), 500u);

  for (int i = 0; i < 70000; ++i) h.IdlePoll();  // b unread: no end
  EXPECT_EQ(h.Now(), 70500u);
  EXPECT_EQ(h.ReadKey(), 'b');
  EXPECT_EQ(HaltCodeOf([&] { h.ReadKey(); }), 0);
  EXPECT_EQ(h.Now(), 70499u + 60000);
  EXPECT_EQ(h.exit.ProcessStatus(), 3);
}

// The longest waits end, by polls, timed waits and blocking reads alike,
// and the run ends after them as any exhausted script does; the DOS clock
// stays at the end of its calendar.
TEST_F(HostTest, TheLongestWaitsEnd) {
  const std::string longest = "wait 18446744073709551615\n";
  struct Case {
    std::string script;
    std::uint64_t after;  // the clock when the key arrives
  } cases[] = {
      {longest + "key x\n", std::uint64_t{1} << 62},
      {longest + longest + longest + "key x\n", std::uint64_t{1} << 63},
  };
  for (const Case& c : cases) {
    for (const char* kind : {"polls", "timed waits", "a blocking read"}) {
      SCOPED_TRACE(std::to_string(c.after) + " by " + kind);
      Host& h = Make(c.script);
      if (kind[0] == 'p') {
        while (!h.KeyPressed()) {
        }
      } else if (kind[0] == 't') {
        while (!h.IdleUntil(~std::uint64_t{0})) {
        }
      }
      EXPECT_EQ(h.ReadKey(), 'x');
      EXPECT_EQ(h.Now(), c.after);
      EXPECT_EQ(h.clock.Date().year, 2107);
      EXPECT_EQ(HaltCodeOf([&] { h.ReadKey(); }), 0);
      EXPECT_EQ(h.exit.ProcessStatus(), 3);
    }
  }
}

// A blinking loop's rounds (two pauses that end early for a key or a
// button, with the mouse read on the way) pass at once during a long wait
// when they repeat, and the run goes on exactly as if each had run: the key
// comes at the same moment, after as many rounds, whatever the wait.
TEST_F(HostTest, RepeatingRoundsPassAtOnceAndExactly) {
  struct Outcome {
    std::uint64_t rounds = 0, passedAtOnce = 0, keyAt = 0;
  };
  auto blink = [&](const std::string& script, bool fold) {
    Host& h = Make(script);
    Regs range;
    range.ax = 8, range.cx = 0, range.dx = 349;
    h.MouseCall(range);
    auto stirred = [&] {
      Regs r;
      r.ax = 3;
      h.MouseCall(r);
      return h.KeyPressed() || r.bx != 0;
    };
    auto pause = [&](std::uint64_t ms) {
      const std::uint64_t deadline = h.Deadline(ms);
      h.WakeBy(deadline);
      while (h.Now() < deadline && !stirred()) h.IdleUntil(deadline);
    };
    Outcome o;
    do {
      if (fold) o.passedAtOnce += h.RoundBegins();
      pause(200);
      pause(200);
      ++o.rounds;
    } while (!stirred());
    o.rounds += o.passedAtOnce;
    o.keyAt = h.Now();
    EXPECT_EQ(h.ReadKey(), 'x');
    return o;
  };
  for (const char* wait : {"wait 300", "wait 5000", "wait 123457", "wait 1000000", "wait 100\nwait 200000"}) {
    SCOPED_TRACE(wait);
    const std::string script = std::string(wait) + "\nkey x\n";
    const Outcome each = blink(script, false), folded = blink(script, true);
    EXPECT_EQ(folded.rounds, each.rounds);
    EXPECT_EQ(folded.keyAt, each.keyAt);
    if (each.rounds > 10) {
      EXPECT_GT(folded.passedAtOnce, each.rounds - 10);
    }
  }
  // The longest wait takes no longer than a short one.
  const Outcome longest = blink("wait 999999999999\nkey x\n", true);
  EXPECT_GE(longest.keyAt, 999999999999u);
  EXPECT_GT(longest.passedAtOnce, 999999999999u / 500);
}

TEST_F(HostTest, ATimedWaitUsesUpWhatItNeedsOfAScriptWait) {
  Host& h = Make("wait 1000\nkey Enter\n");
  EXPECT_FALSE(h.IdleUntil(300));
  EXPECT_EQ(h.Now(), 300u);
  EXPECT_EQ(h.ReadKey(), 0x0D);  // the blocking read takes the other 700 ms
  EXPECT_EQ(h.Now(), 1000u);

  Host& g = Make("wait 100\nwait 100\nkey z\n");
  EXPECT_TRUE(g.IdleUntil(1000));
  EXPECT_EQ(g.Now(), 200u);
  EXPECT_EQ(g.ReadKey(), 'z');

  Host& k = Make("wait 300\nkey k\n");
  EXPECT_FALSE(k.IdleUntil(300));
  EXPECT_EQ(k.Now(), 300u);
  EXPECT_TRUE(k.KeyPressed());
}

TEST_F(HostTest, PauseLetsTimePassAndLeavesTheScript) {
  Host& h = Make("key a\n");
  h.Pause(250);
  EXPECT_EQ(h.Now(), 250u);
  EXPECT_TRUE(h.keys.Empty());
  EXPECT_TRUE(h.KeyPressed());
}

TEST_F(HostTest, SnapshotsAreTakenOnTheWayToTheNextCommand) {
  FakeScreen screen(8, 6);
  Host& h = Make("snap first\nkey q\n");
  h.SetFrameSource(&screen);
  EXPECT_EQ(h.ReadKey(), 'q');
  EXPECT_EQ(h.Now(), 0u);
  std::string png = shots.Read("first.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png[19], 8);
  EXPECT_EQ(png[23], 6);
}

TEST_F(HostTest, MouseReadsThatAnswerAsBeforeAreIdlePoints) {
  Host& h = Make("move 10 20\nclick\n");
  Regs range;
  range.ax = 8, range.cx = 0, range.dx = 349;
  h.MouseCall(range);
  auto read = [&] {
    Regs r;
    r.ax = 3;
    h.MouseCall(r);
    return r;
  };
  // Reads until the answer changes: only the fourth read in a row that finds
  // nothing new is a poll, and it takes the next command.
  auto next = [&](const Regs& before) {
    for (int i = 0; i < 10; ++i) {
      Regs r = read();
      if (r.bx != before.bx || r.cx != before.cx || r.dx != before.dx) return std::pair{r, i + 1};
    }
    return std::pair{before, -1};
  };
  const Regs first = read();  // a first read is no poll
  EXPECT_EQ(first.cx, 0);
  const auto [moved, movedAfter] = next(first);
  EXPECT_EQ(movedAfter, 4);
  EXPECT_EQ(moved.cx, 10);
  EXPECT_EQ(moved.dx, 349 - 20);  // lower-left origin turned around
  const auto [pressed, pressedAfter] = next(moved);
  EXPECT_EQ(pressedAfter, 4);
  EXPECT_EQ(pressed.bx, 1);
  EXPECT_EQ(next(pressed).first.bx, 0);

  FakeScreen cga(640, 200);
  Host& g = Make("move 0 0\n");
  g.SetFrameSource(&cga);
  Regs r;
  for (int i = 0; i < 5; ++i) {
    r = Regs{};
    r.ax = 3;
    g.MouseCall(r);
  }
  EXPECT_EQ(r.dx, 199);
}

TEST_F(HostTest, ScriptCoordinatesOfAnySizeKeepThePointerInItsRange) {
  Host& h = Make("move 0 -2147483648\nmove 2147483647 2147483647\nmove -2147483648 0\n");
  Regs range;
  range.ax = 8;
  range.cx = 0;
  range.dx = 349;
  h.mouse.Call(range);
  EXPECT_TRUE(h.IdleUntil(1));
  EXPECT_EQ(h.mouse.Y(), 349);
  EXPECT_TRUE(h.IdleUntil(1));
  EXPECT_EQ(h.mouse.Y(), 0);
  EXPECT_TRUE(h.IdleUntil(1));
  EXPECT_EQ(h.mouse.X(), 0);
  EXPECT_EQ(h.mouse.Y(), 349);
}

TEST_F(HostTest, CloseRequestIsDeliveredAsAnInput) {
  Host& h = Make("close\n");
  int calls = 0;
  h.onCloseRequest = [&] { ++calls; };
  EXPECT_TRUE(h.IdleUntil(100));
  EXPECT_TRUE(h.closeRequested);
  EXPECT_EQ(calls, 1);
}

TEST_F(HostTest, AnExhaustedScriptEndsTheRunAfterAMinute) {
  Host& h = Make("key a\n");
  EXPECT_EQ(h.ReadKey(), 'a');
  EXPECT_FALSE(h.IdleUntil(h.Now() + 1000));
  EXPECT_EQ(h.Now(), 1000u);
  EXPECT_EQ(HaltCodeOf([&] {
              for (;;) h.KeyPressed();
            }),
            0);
  EXPECT_EQ(h.Now(), 60000u);
  EXPECT_EQ(err.str(), "script exhausted\n");
  EXPECT_EQ(h.exit.ProcessStatus(), 3);
  EXPECT_EQ(h.exit.exitCode, 0);

  EXPECT_EQ(HaltCodeOf([&] { h.ReadKey(); }), 0);  // a later wait ends at once, reported once
  EXPECT_EQ(err.str(), "script exhausted\n");

  Host& g = Make("");
  EXPECT_EQ(HaltCodeOf([&] { g.ReadKey(); }), 0);
  EXPECT_EQ(g.Now(), 60000u);
  Host& p = Make("");
  EXPECT_EQ(HaltCodeOf([&] { p.Pause(100000); }), 0);
  EXPECT_EQ(p.Now(), 60000u);
}

TEST_F(HostTest, ThePresentedFrameIsRefreshedOnlyWhenItChanged) {
  RecordingBackend::Log log;
  Options o;
  o.dataDir = dir.path();
  Host& h = Adopt(std::make_unique<Host>(o, std::make_unique<RecordingBackend>(log)));
  FakeScreen screen(16, 16);
  h.SetFrameSource(&screen);
  h.PresentIfChanged();
  h.PresentIfChanged();
  EXPECT_EQ(log.presents, 1);
  screen.version = 2;
  h.PresentIfChanged();
  EXPECT_EQ(log.presents, 2);
  h.mouse.MoveTo(3, 3);  // a hidden pointer changes nothing
  h.PresentIfChanged();
  EXPECT_EQ(log.presents, 2);
  Regs show;
  show.ax = 1;
  h.MouseCall(show);
  h.PresentIfChanged();
  h.mouse.MoveTo(4, 3);
  h.PresentIfChanged();
  EXPECT_EQ(log.presents, 4);
}

TEST_F(HostTest, RepeatedEmptyPollsSleepUntilInputOrTheMomentAskedFor) {
  RecordingBackend::Log log;
  Options o;
  o.dataDir = dir.path();
  Host& h = Adopt(std::make_unique<Host>(o, std::make_unique<RecordingBackend>(log)));
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(h.KeyPressed());
  ASSERT_EQ(log.waitSlack.size(), 10u);
  auto quick = [](const std::optional<std::int64_t>& slack) { return slack && *slack <= 0; };
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(quick(log.waitSlack[i])) << i;
  EXPECT_FALSE(log.waitSlack[8]) << "no deadline: the wait lasts until input";
  h.WakeBy(h.Now() + 300);
  h.KeyPressed();
  EXPECT_GT(log.waitSlack.back().value_or(0), 200) << "a polling loop's own time limit";
  h.KeyPressed();
  EXPECT_TRUE(quick(log.waitSlack.back())) << "after sleeping until the moment, a poll is quick again";
  h.IdleUntil(h.Now() + 500);
  EXPECT_GT(log.waitSlack.back().value_or(0), 400);
  h.KeyPressed();
  EXPECT_TRUE(quick(log.waitSlack.back()));  // the count starts again after another wait

  // A loop that polls twice a round (keys, then the mouse) may reach its
  // moment inside the first poll; the polls after it must not sleep.
  for (int i = 0; i < 10; ++i) h.KeyPressed();
  h.WakeBy(h.Now());
  for (int i = 0; i < 4; ++i) {
    h.KeyPressed();
    EXPECT_TRUE(quick(log.waitSlack.back())) << "poll " << i << " after the moment";
  }
}

// A loop that reads one device while the other holds input it has not read
// (the mouse read again after a key arrived) must not sleep until the next
// event: the answer is already there.
TEST_F(HostTest, APollWithUnreadInputDoesNotSleepUntilTheNextEvent) {
  RecordingBackend::Log log;
  Options o;
  o.dataDir = dir.path();
  Host& h = Adopt(std::make_unique<Host>(o, std::make_unique<RecordingBackend>(log)));
  ASSERT_TRUE(h.mouse.Installed());
  auto readMouse = [&h] {
    Regs r;
    r.ax = 3;
    h.MouseCall(r);
  };
  for (int i = 0; i < 20; ++i) readMouse();
  ASSERT_FALSE(log.waitSlack.empty());
  EXPECT_FALSE(log.waitSlack.back()) << "nothing unread: the poll sleeps until input";

  h.keys.PushExtended(0x50);
  readMouse();
  ASSERT_TRUE(log.waitSlack.back()) << "a key waits";
  EXPECT_LE(*log.waitSlack.back(), 1);
  h.keys.Pop();
  h.keys.Pop();

  for (int i = 0; i < 20; ++i) EXPECT_FALSE(h.KeyPressed());
  EXPECT_FALSE(log.waitSlack.back());
  h.mouse.MoveTo(40, 30);
  EXPECT_FALSE(h.KeyPressed());
  ASSERT_TRUE(log.waitSlack.back()) << "the mouse moved and was not read";
  EXPECT_LE(*log.waitSlack.back(), 1);
  readMouse();
  for (int i = 0; i < 20; ++i) h.KeyPressed();
  EXPECT_FALSE(log.waitSlack.back()) << "read: the polls sleep again";
}

// A pass that takes a click may read the pointer once for every item of a
// list; none of those reads may sleep until the next input, or the click
// would wait for it.
TEST_F(HostTest, PollsRightAfterInputSleepOnlyAfterAWholePassOfAListWouldHaveEnded) {
  RecordingBackend::Log log;
  log.deliverAtWait = 0;
  Options o;
  o.dataDir = dir.path();
  Host& h = Adopt(std::make_unique<Host>(o, std::make_unique<RecordingBackend>(log)));
  h.IdleBlock();  // input arrives
  for (int i = 0; i < 300; ++i) h.KeyPressed();
  ASSERT_EQ(log.waitSlack.size(), 301u);
  for (std::size_t i = 1; i <= 200; ++i) ASSERT_TRUE(log.waitSlack[i] && *log.waitSlack[i] <= 0) << i;
  EXPECT_FALSE(log.waitSlack.back()) << "a loop that goes on finding nothing sleeps until input";
  h.IdleUntil(h.Now() + 10);  // a wait that brings nothing
  for (int i = 0; i < 9; ++i) h.KeyPressed();
  EXPECT_FALSE(log.waitSlack.back()) << "without new input the allowance is the usual one";
}

TEST_F(HostTest, HaltsRecordTheirCodeAndUnwind) {
  Host& h = Make();
  EXPECT_EQ(HaltCodeOf([] { HaltFatal(0); }), 0);
  EXPECT_EQ(h.exit.ProcessStatus(), 1);
  Host& g = Make();
  EXPECT_EQ(HaltCodeOf([] { Halt(3); }), 3);
  EXPECT_EQ(g.exit.exitCode, 3);
  EXPECT_FALSE(g.exit.errorAddr);
  EXPECT_EQ(g.exit.ProcessStatus(), 3);
}

TEST(HostDeathTest, UsingTheHostOutsideARunAborts) {
  SetCurrentHost(nullptr);
  EXPECT_DEATH(TheHost(), "no current host");
}

}  // namespace
}  // namespace velta::platform
