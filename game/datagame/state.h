// The state of the data game for the whole program run: the players and
// their money, the four windows of its screen, the turn in progress, the
// answer list and the choice of the facts file.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "lib/data/factpicture.h"
#include "lib/data/filenames.h"
#include "lib/lists/scrolling.h"
#include "lib/lists/selection.h"
#include "lib/windows/stack.h"
#include "platform/types.h"

namespace velta {

inline constexpr Word kMaxPlayers = 5;
inline constexpr Int16 kStartMoney = 500;
inline constexpr Int16 kWrongAnswerCost = 100;

struct DataGameState {
  // Players: player p (1 … 5) is index p − 1.
  Word playerCount = 1;
  Word currentPlayer = 1;
  std::array<Int16, kMaxPlayers> money{};
  std::array<bool, kMaxPlayers> answeredRight{};
  std::array<std::string, kMaxPlayers> rightAnswer;  // at most 25 characters

  // The screen, defined once at start-up.
  WindowRecord buyWindow;
  WindowRecord statusWindow;
  WindowRecord factsWindow;
  WindowRecord headingStrip;

  // The turn in progress.
  Word currentCountry = 0;
  ItemList factsForSale;  // the facts still for sale, then "Угадай"
  bool redrawFacts = false;
  bool turnOver = false;
  bool quitAsked = false;
  FactPicture factPicture;

  // The answer list of the loaded facts file: entry n stands for country
  // answerMap[n − 1].
  ItemList answerList;
  std::array<signed char, 50> answerMap{};
  Int16 answerWindowWidth = 0;
  Int16 answerWindowHeight = 0;

  // The choice of the facts file.
  bool factsListPending = true;
  ScrollList factsFileList;
  NameChain factsFileNames;
  // The titles of the list's lines as they were read: a line of the list
  // is cut to the screen's width, the heading shows the whole title.
  std::vector<std::string> factsFileTitles;
  std::string chosenFactsFile;  // base name, at most 8 characters
  std::string factsHeading;     // its title without trailing blanks
  bool noFileLoaded = true;
};

DataGameState& DataGame();

// Player p's money (p counted from 1).
inline Int16& MoneyOf(Word p) { return DataGame().money[p - 1]; }

}  // namespace velta
