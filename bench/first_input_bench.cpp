// The game's answer to the first key: Enter on the title screen, as a
// window would deliver it, on the real clock and with no window (the
// backend below stands for it). Timed from the moment
// the key is delivered to the moment the frame with the main menu is handed
// over for showing (/drawn: the program's own work, closing the title
// window, clearing the screen, opening the help line and the main menu), or
// until that frame has also gone through the window's presentation path
// into a 1280×960 memory surface (/presented). Only that stretch of each
// run is timed; the start of the program and its end are not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/velta_main.h"
#include "lib/graphics/input.h"
#include "platform/backends/sdl2/sdl_backend.h"
#include "platform/host.h"
#include "platform/run.h"
#include "platform/run_internal.h"

namespace velta {
namespace {

using Clock = std::chrono::steady_clock;

// Delivers Enter at the first wait after a frame was shown (the title
// screen), notes the time until the next frame, and asks to close at the
// wait after that, or 2 s after the key when no frame came.
class FirstEnterBackend final : public platform::Backend {
 public:
  struct Times {
    bool answered = false;
    int framesAfter = 0;        // frames shown after the answer, before the close
    double drawnSeconds = 0;    // key → the frame handed over
    double shownSeconds = 0;    // key → the frame presented
  };
  FirstEnterBackend(Times& times, bool present) : times_(times) {
    if (present) presenter_ = std::make_unique<platform::sdl2::OffscreenPresenter>(1280, 960);
  }

  void Present(const platform::FrameView& frame, const platform::MouseDevice& mouse) override {
    const Clock::time_point handed = Clock::now();
    if (presenter_) presenter_->Present(frame, mouse);
    ++frames_;
    if (!keyAt_ || times_.answered) {
      if (times_.answered) ++times_.framesAfter;
      return;
    }
    times_.answered = true;
    times_.drawnSeconds = std::chrono::duration<double>(handed - *keyAt_).count();
    times_.shownSeconds = std::chrono::duration<double>(Clock::now() - *keyAt_).count();
  }

  bool Wait(platform::Host& host, std::optional<std::uint64_t>) override {
    if (frames_ == 0) return false;
    if (!keyAt_) {
      host.keys.PushChar(KeyEnter.code);
      keyAt_ = Clock::now();
      return true;
    }
    if (times_.answered || Clock::now() - *keyAt_ > std::chrono::seconds(2)) host.RequestClose();
    return false;
  }

  bool Ok() const { return !presenter_ || presenter_->Ok(); }

 private:
  Times& times_;
  std::unique_ptr<platform::sdl2::OffscreenPresenter> presenter_;
  int frames_ = 0;
  std::optional<Clock::time_point> keyAt_;
};

void BM_FirstEnter(benchmark::State& state, bool present) {
  const std::vector<std::string> argv{"velta"};
  bool ok = true;
  int framesAfter = 0;
  std::string why;
  for (auto _ : state) {
    FirstEnterBackend::Times times;
    bool surface = true;
    std::ostringstream out, err;
    platform::detail::RunSetup setup;
    setup.out = &out;
    setup.err = &err;
    platform::detail::Run(
        argv, VeltaProgram(),
        [&](const platform::Options&) {
          auto backend = std::make_unique<FirstEnterBackend>(times, present);
          surface = backend->Ok();
          return backend;
        },
        setup);
    if (!surface || !times.answered) {
      ok = false;
      why = err.str();
      state.SetIterationTime(1e-9);
      break;
    }
    framesAfter += times.framesAfter;
    state.SetIterationTime(present ? times.shownSeconds : times.drawnSeconds);
  }
  if (!ok) state.SkipWithError(std::string("the main menu was not shown after Enter: " + why).c_str());
  // Frames shown after the answer and before the close: 0 when the answer
  // is one frame.
  state.counters["later frames"] = benchmark::Counter(framesAfter, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_FirstEnter, drawn, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstEnter, presented, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velta
