// A whole scripted data game of three players, headless, from the start of
// the program to its end: the title, the main menu, the facts file list,
// three turns of buying and guessing, the results table and the closing
// screen.
#include <benchmark/benchmark.h>

#include <string>

#include "game/velta_main.h"
#include "platform/run.h"
#include "whole_game.h"

namespace velta {
namespace {

// Each turn buys three facts for 40 roubles and then guesses the same wrong
// country five times, the last time with the money gone. A scripted run
// always draws the same countries, so the keys always fall alike; the
// window's close request ends the program at the end.
std::string ThreePlayerGame() {
  std::string s = "key Enter\nkey Down\nkey Enter\n"    // title, the data game
                  "key Down\nkey Enter\n"               // "Страны Америки"
                  "key Right\nkey Right\nkey Enter\n";  // three players
  const std::string guess = "key PgDn\nkey Enter\nkey Enter\nkey Enter\n";
  for (int player = 0; player < 3; ++player) {
    s += "key Enter\nkey Enter\nkey Enter\n";
    for (int i = 0; i < 5; ++i) s += guess;
    s += "key Enter\n";  // the revealed country; then the next player's call or the results
  }
  s += "key Enter\nkey n\nclose\n";
  return s;
}

void BM_ThreePlayerDataGame(benchmark::State& state) {
  const std::string script = ThreePlayerGame();
  int status = -1;
  bool whole = false;
  for (auto _ : state) {
    const platform::RunResult r = platform::RunInProcess(VeltaProgram(), {"--no-mouse"}, script);
    status = r.status;
    whole = r.trace.find("Хотите повтоpить игpу?") != std::string::npos;
    benchmark::DoNotOptimize(r.trace.size());
  }
  if (status != 0 || !whole) state.SkipWithError("the game did not run to its end");
}
BENCHMARK(BM_ThreePlayerDataGame)->Unit(benchmark::kMillisecond);

// The same game as the window would show it: time per question (a
// player's turn, one country to guess) and per frame, and the floor of a
// frame (presenting it alone at 1280×960).
void BM_ThreePlayerDataGamePerQuestion(benchmark::State& state) {
  const std::string script = ThreePlayerGame();
  bench::MeasuredBackend::Totals totals;
  bench::WholeGame game;
  long runs = 0;
  const auto begun = std::chrono::steady_clock::now();
  for (auto _ : state) {
    game = bench::PlayWholeGame(VeltaProgram(), {"--no-mouse"}, script, totals);
    ++runs;
  }
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
  if (game.status != 0 || game.trace.find("Хотите повтоpить игpу?") == std::string::npos)
    state.SkipWithError("the game did not run to its end");
  bench::ReportWholeGame(state, totals, wallMs, runs, 3);
}
BENCHMARK(BM_ThreePlayerDataGamePerQuestion)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velta
