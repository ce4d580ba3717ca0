// A whole scripted game, headless, measured as the window would show it:
// every frame the game presents goes through the window's presentation
// path (composed with the pointer, its changed rows found and scaled into a
// 1280×960 memory surface), so that the figures say what a question and a
// frame cost and how much of that the presentation alone, the floor of a
// frame, takes.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/sdl2/sdl_backend.h"
#include "platform/host.h"
#include "platform/run.h"
#include "platform/run_internal.h"

namespace velta::bench {

// The headless backend, with every present drawn into the memory surface
// and timed.
class MeasuredBackend final : public platform::Backend {
 public:
  struct Totals {
    long frames = 0;         // presents that drew something
    long presents = 0;       // presents asked for
    double presentMs = 0;    // time spent presenting
  };
  explicit MeasuredBackend(Totals& totals) : totals_(totals) {}

  void Present(const platform::FrameView& frame, const platform::MouseDevice& mouse) override {
    const auto begun = std::chrono::steady_clock::now();
    const bool drawn = presenter_.Present(frame, mouse);
    totals_.presentMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
    ++totals_.presents;
    if (drawn) ++totals_.frames;
    headless_->Present(frame, mouse);
  }
  bool Wait(platform::Host& host, std::optional<std::uint64_t> deadlineMs) override {
    return headless_->Wait(host, deadlineMs);
  }

 private:
  Totals& totals_;
  std::unique_ptr<platform::Backend> headless_ = platform::MakeHeadlessBackend();
  platform::sdl2::OffscreenPresenter presenter_{1280, 960};
};

struct WholeGame {
  int status = -1;
  std::string trace;
};

// One run of the program with `args` and `script`; adds to `totals`.
inline WholeGame PlayWholeGame(const platform::ProgramSpec& program, const std::vector<std::string>& args,
                               const std::string& script, MeasuredBackend::Totals& totals) {
  std::vector<std::string> argv{program.name};
  argv.insert(argv.end(), args.begin(), args.end());
  std::ostringstream out, err;
  WholeGame game;
  platform::detail::RunSetup setup;
  setup.out = &out;
  setup.err = &err;
  setup.scriptText = script;
  setup.forceHeadless = true;
  setup.traceInMemory = true;
  setup.collect = [&game](const platform::Host& host) { game.trace = host.trace.Lines(); };
  game.status = platform::detail::Run(
      argv, program, [&totals](const platform::Options&) { return std::make_unique<MeasuredBackend>(totals); },
      setup);
  return game;
}

// The figures of `runs` whole games of `questions` questions each, played
// in `wallMs`:
//   ms/question      the whole game's time over its questions
//   frames           frames drawn in one game
//   us/frame         the whole game's time over its frames
//   floor us/frame   presenting alone, per frame: the floor of a frame
//   game us/frame    the rest (the game, its drawing into the frame, the
//                    script and the trace), per frame
//   floor share      the part of the game's time that is presenting
inline void ReportWholeGame(benchmark::State& state, const MeasuredBackend::Totals& totals, double wallMs,
                            long runs, int questions) {
  if (runs == 0 || totals.frames == 0) return;
  state.counters["ms/question"] = wallMs / static_cast<double>(runs * questions);
  state.counters["frames"] = static_cast<double>(totals.frames) / static_cast<double>(runs);
  state.counters["us/frame"] = 1000 * wallMs / static_cast<double>(totals.frames);
  state.counters["floor us/frame"] = 1000 * totals.presentMs / static_cast<double>(totals.frames);
  state.counters["game us/frame"] = 1000 * (wallMs - totals.presentMs) / static_cast<double>(totals.frames);
  state.counters["floor share"] = totals.presentMs / wallMs;
}

}  // namespace velta::bench
