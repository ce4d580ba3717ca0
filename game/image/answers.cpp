#include "game/image/answers.h"

#include <algorithm>
#include <functional>

#include "game/image/marking.h"
#include "game/image/state.h"
#include "game/image/texts.h"
#include "lib/data/messages.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

using namespace imagegame;

namespace {

constexpr int kEasyNameLength = 25;
constexpr Int16 kGapBesideMap = 8;
constexpr int kTitleMargin = 2;  // characters beside a list window's title

Byte GroupsOf(const MapCountryTable& table, Word n) { return table.countries[n - 1].groups; }

// The asked country's own groups when at least two other countries share
// one of them, otherwise every group.
Byte WrongAnswerMask(const MapCountryTable& table, Word asked) {
  const Byte own = GroupsOf(table, asked);
  int sharing = 0;
  for (Word n = 1; n <= table.count; ++n)
    if ((GroupsOf(table, n) & own) != 0) ++sharing;
  return sharing <= 2 ? Byte{0xFF} : own;
}

bool IsWrongAnswer(const MapCountryTable& table, Word n, Word asked, Byte mask) {
  return n != asked && (GroupsOf(table, n) & mask) != 0;
}

// Waits for the player's choice in the answer window, with the country
// blinking until the player stirs; `select` runs the list and tells whether
// an item was chosen. Sets gameOver when the player finishes instead.
void AwaitAnswer(WindowRecord& answerWindow, const std::function<bool()>& select) {
  ImageGameState& g = ImageGame();
  g.gameOver = false;
  for (;;) {
    ShowWindow(*g.mapWindow);
    BlinkCountry(g.currentCountry, BlinkEnd::AnswerAwaited);
    ShowWindow(answerWindow);
    if (select()) return;
    if (MousePresent()) {
      g.gameOver = true;
      return;
    }
    // The question hangs below the answer window.
    SetWindowAnchor(Anchor::Left, Anchor::Top);
    bool ok = false;
    const bool yes = AskYesNo(WindowLeft(), static_cast<Int16>(WindowBottom() - 1), kQuitQuestion, ok);
    if (!ok) EndForLackOfMemory(true);
    if (yes) {
      g.gameOver = true;
      return;
    }
  }
}

}  // namespace

bool WrongAnswersPossible(const MapCountryTable& table) {
  for (Word a = 1; a <= table.count; ++a) {
    const Byte mask = WrongAnswerMask(table, a);
    int candidates = 0;
    for (Word n = 1; n <= table.count; ++n)
      if (IsWrongAnswer(table, n, a, mask)) ++candidates;
    if (candidates < 2) return false;
  }
  return true;
}

EasyAnswers DrawEasyAnswers(const MapCountryTable& table, Word asked, platform::Random& random) {
  const Byte mask = WrongAnswerMask(table, asked);
  auto draw = [&] { return static_cast<Word>(random.Next(table.count) + 1); };
  Word w1 = 0, w2 = 0;
  do w1 = draw();
  while (!IsWrongAnswer(table, w1, asked, mask));
  do w2 = draw();
  while (w2 == w1 || !IsWrongAnswer(table, w2, asked, mask));
  switch (random.Next(3)) {
    case 0: return {{asked, w1, w2}, 1};
    case 1: return {{w1, asked, w2}, 2};
    default: return {{w2, w1, asked}, 3};
  }
}

bool AskEasy() {
  ImageGameState& g = ImageGame();
  const EasyAnswers answers = DrawEasyAnswers(g.map, g.currentCountry, platform::TheHost().random);
  ItemList list;
  InitItemList(list);
  for (Word n : answers.order) AddButtonBelow(list, JustifyLeft(MapCountryAt(n).name, kEasyNameLength));
  SetWindowAnchor(Anchor::Left, Anchor::Top);
  SetHelpText(kEasyHelp);
  if (g.easyWindowStale) {
    ShowWindow(*g.mapWindow);
    bool ok = false;
    ShowMenuIn(g.easyWindow, list, kAnswerTitle, static_cast<Int16>(WindowRight() + kGapBesideMap), WindowTop(), ok);
    if (!ok) {
      FreeItemList(list);
      EndForLackOfMemory(true);
    }
    g.easyWindowStale = false;
  } else {
    ShowWindow(g.easyWindow);
    DrawItemList(list);
  }
  AwaitAnswer(g.easyWindow, [&list] {
    SelectFromList(list);
    return list.chosen;
  });
  const bool right = !g.gameOver && list.current == answers.rightPosition;
  FreeItemList(list);
  if (g.gameOver) CloseEasyWindow();
  ShowWindow(*g.mapWindow);
  ResetWindowAnchor();
  return right;
}

bool AskHard() {
  ImageGameState& g = ImageGame();
  SetHelpText(kHardHelp);
  if (g.hardWindowStale) {
    InitScrollList(g.hardList);
    for (Word n = 1; n <= g.map.count; ++n) AddLine(g.hardList, MapCountryAt(n).name);
    bool ok = false;
    ShowListBesideMap(&g.hardWindow, g.hardList, kAnswerTitle, ok);
    if (!ok) {
      FreeScrollList(g.hardList);
      ShowWarning(kNoMemoryForAction);
      g.gameOver = true;
      ShowWindow(*g.mapWindow);
      return false;
    }
    g.hardWindowStale = false;
  } else {
    ShowWindow(g.hardWindow);
  }
  AwaitAnswer(g.hardWindow, [&g] {
    SelectFromScrollList(g.hardList);
    return g.hardList.list.chosen;
  });
  const bool right = !g.gameOver && g.hardList.list.current == g.currentCountry;
  if (g.gameOver) CloseHardWindow();
  ShowWindow(*g.mapWindow);
  ResetWindowAnchor();
  return right;
}

void CloseEasyWindow() {
  ImageGameState& g = ImageGame();
  HideWindow(g.easyWindow);
  ReleaseWindow(g.easyWindow);
  g.easyWindowStale = true;
}

void CloseHardWindow() {
  ImageGameState& g = ImageGame();
  FreeScrollList(g.hardList);
  HideWindow(g.hardWindow);
  ReleaseWindow(g.hardWindow);
  g.hardWindowStale = true;
}

void ShowListBesideMap(WindowRecord* window, ScrollList& list, std::string_view title, bool& ok) {
  ImageGameState& g = ImageGame();
  // A window is as wide as its lines; short names are padded with blanks so
  // that the title has room (the lines' blanks do not count in FindCountry).
  const int width = static_cast<int>(title.size()) + kTitleMargin;
  for (Word i = 1; i <= list.list.count; ++i) {
    ListItem& line = *GetItem(list.list, i);
    if (static_cast<int>(line.text.size()) < width) line.text = JustifyLeft(line.text, width);
  }
  ShowWindow(*g.mapWindow);
  SetWindowAnchor(Anchor::Left, Anchor::Top);
  const Word rows = MaxRows();
  // As many rows as the map window is high; one at least beside a map lower
  // than two rows of text.
  SetMaxRows(static_cast<Word>(std::max((WindowTop() - WindowBottom() - 3) / CharHeight() - 1, 1)));
  const Int16 x = static_cast<Int16>(WindowRight() + kGapBesideMap), y = WindowTop();
  if (window) ShowScrollListIn(*window, list, title, x, y, ok);
  else OpenScrollListWindow(list, title, x, y, ok);
  SetMaxRows(rows);
  ResetWindowAnchor();
}

}  // namespace velta
