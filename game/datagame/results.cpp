#include "game/datagame/results.h"

#include <algorithm>
#include <string>

#include "game/datagame/players.h"
#include "game/datagame/state.h"
#include "game/datagame/texts.h"
#include "game/datagame/turn.h"
#include "lib/data/factsfile.h"
#include "lib/data/messages.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

using namespace datagame;

namespace {

// Row i + 2 of the results table: player i's number, verdict, money and
// the country he guessed.
std::string ResultRow(Word player) {
  const DataGameState& g = DataGame();
  std::string row = "   " + std::to_string(player) + "   ";
  row += g.answeredRight[player - 1] ? std::string(kRight) : std::string(kWrong);
  row += " " + JustifyRight(std::to_string(g.money[player - 1]), 6) + "   " + g.rightAnswer[player - 1];
  return row;
}

// The results window is 53 "M"s wide and holds rows of 51 characters. A
// longer row (a country name of 25 characters after "   Веpно  ") widens
// it by two characters at a time, so that the centred window keeps its
// text on the same byte boundary.
Int16 ResultsWidth() {
  constexpr std::size_t kWidthInCells = 53, kRowsHeld = 51;
  std::size_t longest = kRowsHeld;
  for (Word p = 1; p <= DataGame().playerCount; ++p) longest = std::max(longest, ResultRow(p).size());
  const std::size_t cells = kWidthInCells + (longest - kRowsHeld + 1) / 2 * 2;
  return static_cast<Int16>(cells * CharWidth('M'));
}

void ShowResults() {
  const DataGameState& g = DataGame();
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  // Yellow on blue; a two-colour screen keeps the defaults, where the two
  // colours would both be the light one.
  if (MaxColor() != 1) SetWindowColours(LogicalColour(14), LogicalColour(9), -1, -1, -1, NewWindowColours().pattern);
  bool ok = false;
  OpenWindow(kResultsTitle, ScreenX(0), ScreenY(0), ResultsWidth(),
             static_cast<Int16>(CharHeight() * (g.playerCount + 3) + 3), ok);
  ResetWindowColours();
  ResetWindowAnchor();
  if (!ok) return;
  auto& host = platform::TheHost();
  GotoXY(1, 1);
  host.StdWrite(kResultsHeader);
  for (Word p = 1; p <= g.playerCount; ++p) {
    GotoXY(1, static_cast<Int16>(p + 2));
    host.StdWrite(ResultRow(p));
  }
  SetHelpText(kPressEnter);
  WaitKeyOrClick();
  CloseWindow();
}

}  // namespace

void EndTurn() {
  DataGameState& g = DataGame();
  const CountryRecord& country = *TheCountryTable().entries[g.currentCountry - 1];
  RevealFacts(g.currentCountry);
  ShowWindow(g.factsWindow);
  SetTitleAlignment(Align::Left);
  RetitleWindow(country.name);
  ResetTitleAlignment();
  SetHelpText(kPressEnter);
  platform::TheHost().Speak(country.name);
  WaitKeyOrClick();
  g.turnOver = true;
  if (g.currentPlayer < g.playerCount) {
    ++g.currentPlayer;
    ShowNote(std::string(kNextPlayer) + std::to_string(g.currentPlayer));
    StartTurn();
    return;
  }
  std::string_view question = kReplayOne;
  if (g.playerCount > 1) {
    ShowResults();
    question = kReplayMany;
  }
  g.currentPlayer = 1;
  ResetPlayers();
  SetHelpText(kChooseOption);
  bool ok = false;
  const bool again = AskYesNo(208, ScreenY(0), question, ok);
  if (ok && again) {
    StartTurn();
    return;
  }
  ShowWindow(g.factsWindow);
  ClearWindow();
  RetitleWindow(kFactsRetitle);
}

void StartTurn() {
  DataGameState& g = DataGame();
  g.turnOver = false;
  g.quitAsked = false;
  PickCountry();
  ShowWindow(g.factsWindow);
  ClearWindow();
  RetitleWindow(kFactsRetitle);
  ShowWindow(g.buyWindow);
  ClearWindow();
  BuildFactsForSale(g.currentCountry);
  g.redrawFacts = true;
}

}  // namespace velta
