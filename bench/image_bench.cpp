// The image game: marking and unmarking the largest country of the shipped
// maps (Канада of North America) on both screens, and a whole scripted hard
// game of Asia, 47 questions, headless from the start of the program to its
// end.
#include <benchmark/benchmark.h>

#include <string>

#include "driver/driver.h"
#include "game/image/mapset_choice.h"
#include "game/image/marking.h"
#include "game/image/play.h"
#include "game/image/review.h"
#include "game/image/state.h"
#include "game/velta_main.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "platform/codepage.h"
#include "platform/run.h"
#include "whole_game.h"

namespace velta {
namespace {

// Marks and unmarks Канада on the map of "Северная и Центральная Америка"
// (the fourth map set of the list, its first task), as the game shows it.
void BM_MarkAndUnmarkTheLargestCountry(benchmark::State& state, const std::string& screen) {
  bool shown = false;
  const platform::ProgramSpec program{"velta", [](platform::Host& host) { driver::Driver::InstallResident(host); },
                                      [&] {
                                        StartGameModules();
                                        GraphMode();
                                        LoadPointerPictures();
                                        OpenHelpLine();
                                        BeginImageGame();
                                        if (!ChooseMapSet() || !ChooseTask() || !LoadMap()) return;
                                        const int n = FindCountry(FromUtf8("Канада"));
                                        if (n == 0) return;
                                        shown = true;
                                        for (auto _ : state) {
                                          MarkCountry(n, 0);
                                          UnmarkCountry(n, 0);
                                        }
                                      }};
  const platform::RunResult r =
      platform::RunInProcess(program, {screen, "--no-mouse"}, "key Down Down Down Enter\nkey Enter\n");
  if (r.status != 0 || !shown) state.SkipWithError("the map of North America was not shown");
}
BENCHMARK_CAPTURE(BM_MarkAndUnmarkTheLargestCountry, EGA, std::string("EGA"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MarkAndUnmarkTheLargestCountry, CGA, std::string("CGA"))->Unit(benchmark::kMicrosecond);

// Title, the image game, Азия, all its countries, the hard mode; every
// question answered with the first name of the list and its verdict
// dismissed; the score and the list of the missed left; the map set list
// and the main menu left; the closing screen ended by the close request.
std::string HardGameOfAsia() {
  std::string s = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Right\nkey Enter\n";
  for (int i = 0; i < 47; ++i) s += "key Enter\nkey Enter\n";
  return s + "key Enter\nkey Esc\nkey Esc\nkey Esc\nkey j\nclose\n";
}

void BM_HardGameOfAsia(benchmark::State& state) {
  const std::string script = HardGameOfAsia();
  int status = -1;
  bool whole = false;
  for (auto _ : state) {
    const platform::RunResult r = platform::RunInProcess(VeltaProgram(), {"EGA", "--no-mouse"}, script);
    status = r.status;
    whole = r.trace.find("Невеpно") != std::string::npos;
    benchmark::DoNotOptimize(r.trace.size());
  }
  if (status != 0 || !whole) state.SkipWithError("the game did not run to its end");
}
BENCHMARK(BM_HardGameOfAsia)->Unit(benchmark::kMillisecond);

// The same game as the window would show it: time per question and per
// frame, and the floor of a frame (presenting it alone at 1280×960).
void BM_HardGameOfAsiaPerQuestion(benchmark::State& state) {
  const std::string script = HardGameOfAsia();
  bench::MeasuredBackend::Totals totals;
  bench::WholeGame game;
  long runs = 0;
  const auto begun = std::chrono::steady_clock::now();
  for (auto _ : state) {
    game = bench::PlayWholeGame(VeltaProgram(), {"EGA", "--no-mouse"}, script, totals);
    ++runs;
  }
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
  if (game.status != 0 || game.trace.find("Невеpно") == std::string::npos)
    state.SkipWithError("the game did not run to its end");
  bench::ReportWholeGame(state, totals, wallMs, runs, 47);
}
BENCHMARK(BM_HardGameOfAsiaPerQuestion)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velta
