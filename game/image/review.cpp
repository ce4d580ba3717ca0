#include "game/image/review.h"

#include <string>

#include "platform/plaintext.h"
#include "game/image/answers.h"
#include "game/image/marking.h"
#include "game/image/state.h"
#include "game/image/texts.h"
#include "lib/data/messages.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

using namespace imagegame;

namespace {

// The text without blanks, its Latin letters in capitals (only those: the
// library's UpCaseText also maps three letters of code page 437, which are
// Cyrillic capitals in code page 866).
std::string Comparable(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ') continue;
    out += platform::AsciiUpper(c);
  }
  return out;
}

void LookAtCountry(std::string_view name) {
  ImageGameState& g = ImageGame();
  ShowWindow(*g.mapWindow);
  const int n = FindCountry(name);
  MarkCountry(n, 0);
  SetHelpText(kPressEnter);
  platform::TheHost().Speak(name);
  BlinkCountry(n, BlinkEnd::CountryShown);
  UnmarkCountry(n, 0);
}

// A list of the countries that `take` accepts, in table order.
template <class Take>
void BuildCountryList(ScrollList& list, Take take) {
  InitScrollList(list);
  for (Word n = 1; n <= ImageGame().map.count; ++n)
    if (take(MapCountryAt(n))) AddLine(list, MapCountryAt(n).name);
}

// Opens the list beside the map; the new window is current then, nullptr
// when there was no memory for it (the list is freed then).
WindowRecord* OpenListBesideMap(ScrollList& list, std::string_view title) {
  bool ok = false;
  ShowListBesideMap(nullptr, list, title, ok);
  if (ok) return CurrentWindow();
  FreeScrollList(list);
  return nullptr;
}

// Lets the player look at the countries of the list until the selection is
// left; then frees the list and closes its window.
void LookUpFromList(ScrollList& list, WindowRecord& window, std::string_view help) {
  do {
    SetHelpText(help);
    ShowWindow(window);
    SelectFromScrollList(list);
    if (list.list.chosen) LookAtCountry(GetItem(list.list, list.list.current)->text);
  } while (list.list.chosen);
  FreeScrollList(list);
  CloseWindow();
}

}  // namespace

Word FindCountry(std::string_view text) {
  const std::string wanted = Comparable(text);
  for (Word n = 1; n <= ImageGame().map.count; ++n)
    if (Comparable(MapCountryAt(n).name) == wanted) return n;
  return 0;
}

void ReviewGame() {
  ImageGameState& g = ImageGame();
  if (g.easyWindow.defined) CloseEasyWindow();
  if (g.hardWindow.defined) CloseHardWindow();
  if (g.askedCount == 0) return;
  if (g.rightCount >= g.askedCount) {
    ShowNote(kAllRight);
    return;
  }
  ShowNote(std::string(kRightCount) + std::to_string(g.rightCount) + "  " + std::string(kWrongCount) + ": " +
           std::to_string(g.askedCount - g.rightCount));
  ScrollList missed;
  BuildCountryList(missed, [](const MapCountry& c) { return c.asked && !c.answeredRight; });
  if (WindowRecord* window = OpenListBesideMap(missed, kMissedTitle)) LookUpFromList(missed, *window, kReviewHelp);
}

void TrainMap() {
  ScrollList all;
  BuildCountryList(all, [](const MapCountry&) { return true; });
  WindowRecord* window = OpenListBesideMap(all, kAllTitle);
  if (!window) {
    ShowWarning(kNoMemoryForAction);
    return;
  }
  LookUpFromList(all, *window, kTrainingHelp);
}

}  // namespace velta
