// Asking for the name of the marked country: three names to choose from in
// the easy mode, every name of the map in the hard mode, each in a window
// beside the map window that is kept from one question to the next. Leaving
// the list without a choice asks whether to finish (without a mouse) or
// finishes at once (with one).
#pragma once
#include <array>
#include <string_view>

#include "game/image/coordinate_reader.h"
#include "lib/lists/scrolling.h"
#include "lib/windows/stack.h"
#include "platform/random.h"
#include "platform/types.h"

namespace velta {

// The easy list of a question: country numbers top to bottom, and the
// position (1 … 3) of the right one.
struct EasyAnswers {
  std::array<Word, 3> order{};
  Word rightPosition = 1;
};

// Whether every country of the table has at least two other countries to
// draw its wrong answers from; the drawing would never end otherwise.
bool WrongAnswersPossible(const MapCountryTable& table);
// Two wrong answers for country `asked` from the countries sharing one of
// its groups, or from every country with a group when fewer than two others
// share one, and a random order of the three.
// Precondition: WrongAnswersPossible(table), 1 ≤ asked ≤ table.count.
EasyAnswers DrawEasyAnswers(const MapCountryTable& table, Word asked, platform::Random& random);

// The answer for the current country; true when it is right. Either may set
// gameOver, and then takes its window off the screen.
bool AskEasy();
// When its window cannot be opened: the warning, and the game is over.
bool AskHard();

// Take an answer window off the screen; the next question builds it anew.
void CloseEasyWindow();
void CloseHardWindow();

// Shows the list in a window of the list's size, its top-left corner
// 8 pixels right of the map window's right edge and level with its top, and
// no taller than the map: in `window` when given (defined anew), else in a
// new current window (OpenScrollListWindow). Anchors are default afterwards.
void ShowListBesideMap(WindowRecord* window, ScrollList& list, std::string_view title, bool& ok);

}  // namespace velta
