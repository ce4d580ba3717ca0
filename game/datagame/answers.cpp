/*
 * Prepares the list of possible answers and runs the window in which a player guesses.
 * BuildAnswerList sorts the country names and records in answerMap which country stands behind
 * each sorted entry. It has to run after a table is loaded and before ChooseAnswer, which uses the
 * list and window size it leaves in the shared game state.
 */
#include "game/datagame/answers.h"

#include <charconv>
#include <string>

#include "game/datagame/state.h"
#include "game/datagame/texts.h"
#include "lib/data/factsfile.h"
#include "lib/data/messages.h"
#include "lib/data/sortedlist.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/selection.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

using namespace datagame;

namespace {

constexpr Word kPerColumn = 17;
constexpr Int16 kColumnWidth = 208;

// The number after the separator, or `fallback` when it is not one.
Word NumberOr(std::string_view digits, Word fallback) {
  int n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole text has to be a number from 1 to 50: "12" gives 12, while "12x" and "51" give the
  // fallback.
  if (error != std::errc{} || end != digits.data() + digits.size() || n < 1 || n > 50) return fallback;
  return static_cast<Word>(n);
}

}  // namespace

void BuildAnswerList() {
  DataGameState& g = DataGame();
  const Word count = TheCountryTable().countryCount;
  // 50 countries give 50 / 17 + 1 = 3 columns and a width of 3 * 208 + 8 = 632.
  g.answerWindowWidth = static_cast<Int16>((count / kPerColumn + 1) * kColumnWidth + 8);
  g.answerWindowHeight = static_cast<Int16>(18 * CharHeight() + 3);
  FreeItemList(g.answerList);
  // The number travels with the name through the sorting, so each entry can be traced back to its
  // table position, even when two names are equal.
  for (Word i = 1; i <= count; ++i) InsertSorted(TheCountryTable().entries[i - 1]->name + ":" + std::to_string(i));
  for (Word i = 1; i <= count; ++i) {
    const std::string text = TakeFirst();
    // The number follows the last ":", so that a name holding ":" still
    // finds its own country.
    const std::size_t colon = text.rfind(':');
    const std::string name = colon == std::string::npos ? text : text.substr(0, colon);
    const Word country = colon == std::string::npos ? i : NumberOr(std::string_view(text).substr(colon + 1), i);
    // Sorted position to table number: the list's order differs from the table's, so an entry
    // number is not a country number.
    g.answerMap[i - 1] = static_cast<signed char>(country);
    const Word column = (i - 1) / kPerColumn;
    // y grows upwards: entry 1 stands at 16 character heights, entry 17 at 0, and entry 18 starts
    // column 2 at 16 again.
    AddButton(g.answerList, static_cast<Int16>(column * kColumnWidth),
              static_cast<Int16>(CharHeight() * (kPerColumn * column + kPerColumn - i)), JustifyLeft(name, 25));
  }
  LinkAsGrid(g.answerList, kPerColumn);
}

bool ChooseAnswer() {
  DataGameState& g = DataGame();
  GreyOutItems(g.factsForSale);
  SetHelpText(kChooseOptionOrEsc);
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  // Kept so that the background changed for this window can be put back once it is open.
  const NewWindowSettings colours = NewWindowColours();
  if (MaxColor() != 1) SetWindowColours(-1, LogicalColour(15), -1, -1, -1, colours.pattern);
  bool ok = false;
  OpenWindow(kAnswerTitle, ScreenX(0), ScreenY(0), g.answerWindowWidth, g.answerWindowHeight, ok);
  SetWindowColours(-1, colours.back, -1, -1, -1, colours.pattern);
  ResetWindowAnchor();
  if (!ok) {
    ShowWarning(kNoMemory);
    platform::HaltFatal(0);
  }
  DrawItemList(g.answerList);
  SelectFromList(g.answerList);
  // Read before the window closes and the facts list is drawn again over its greyed state.
  const bool chosen = g.answerList.chosen;
  CloseWindow();
  DrawItemList(g.factsForSale);
  return chosen;
}

}  // namespace velta
