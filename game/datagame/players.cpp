/*
 * Keeps the players' purses and tells them how they stand. AskPlayerCount sets how many play,
 * ResetPlayers fills the purses before a round, and the two charging methods lower them through
 * the reference that MoneyOf returns. PayForFact stops at 0, while ChargeWrongAnswer leaves a
 * negative amount as a sign to its caller. Status texts go through WriteStatus, which leaves the
 * status window current.
 */
#include "game/datagame/players.h"

#include <string>

#include "game/datagame/state.h"
#include "game/datagame/texts.h"
#include "lib/data/factsfile.h"
#include "lib/data/messages.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/windows/textutil.h"

namespace velta {

using namespace datagame;

namespace {

// The status window cleared, the text centred in it both ways.
void WriteStatus(std::string_view text) {
  ShowWindow(DataGame().statusWindow);
  ClearWindow();
  MoveTo(WindowX(0), WindowY(0));
  SetTextAlign(Align::Centre, Align::Centre);
  WriteAligned(text);
  DefaultTextAlign();
}

std::string PlayerPrefix(Word player) { return std::string(kPlayerN) + std::to_string(player) + "   "; }

}  // namespace

bool AskPlayerCount() {
  DataGameState& g = DataGame();
  // Set beforehand, so that a menu that cannot be opened still leaves a valid count for the game.
  g.playerCount = 1;
  ItemList list;
  InitItemList(list);
  for (std::string_view button : {"  1  ", "  2  ", "  3  ", "  4  ", "  5  "}) AddButtonRight(list, button);
  SetWindowAnchor(Anchor::Centre, Anchor::Top);
  bool ok = false;
  OpenMenuWindow(list, kPlayerCountTitle, ScreenX(0), static_cast<Int16>(WindowOuterBottom() - 1), ok);
  ResetWindowAnchor();
  if (!ok) {
    // The list is local, so its buttons are released here as well as on the normal path.
    FreeItemList(list);
    return true;
  }
  SelectFromList(list);
  // The buttons stand in the order 1 to 5, so the entry's position is the number of players.
  g.playerCount = list.current;
  const bool chosen = list.chosen;
  FreeItemList(list);
  CloseWindow();
  return chosen;
}

void ResetPlayers() {
  DataGameState& g = DataGame();
  g.money.fill(kStartMoney);
  g.answeredRight.fill(false);
  for (std::string& answer : g.rightAnswer) answer.clear();
}

void PayForFact(Word country, Word fact, Word player) {
  const FactRecord& f = TheCountryTable().entries[country - 1]->facts[fact - 1];
  Int16& money = MoneyOf(player);
  money = static_cast<Int16>(money - f.price);
  // A purse of 30 and a price of 50 give -20, which becomes 0; the fact is still paid for.
  if (money < 0) money = 0;
}

void ChargeWrongAnswer(Word player) {
  Int16& money = MoneyOf(player);
  money = static_cast<Int16>(money - kWrongAnswerCost);
  // A purse of 60 becomes -40 and counts as run out, while one of exactly 100 becomes 0 and gets
  // the ordinary note.
  if (money < 0) {
    // Shows 0 in place of the negative amount, which stays in the purse. The player's number
    // appears when several play.
    if (DataGame().playerCount > 1) WriteStatus(PlayerPrefix(player) + std::string(kMoneyLeftNoBlank) + "0");
    else WriteStatus(std::string(kMoneyLeftNoBlank) + "0");
    ShowNote(kMoneyRanOut);
  } else {
    ShowNote(std::string(kWrongAnswerCosts) + JustifyRight(std::to_string(kWrongAnswerCost), 4) + " " +
             std::string(kRoubles));
  }
}

void AnnounceRightAnswer() { ShowNote(kRightAnswer); }

void ShowPlayerStatus() {
  const DataGameState& g = DataGame();
  const std::string money = std::to_string(MoneyOf(g.currentPlayer));
  if (g.playerCount > 1)
    WriteStatus(PlayerPrefix(g.currentPlayer) + std::string(kMoneyLeftNoBlank) + " " + money);
  else
    WriteStatus(std::string(kMoneyLeft) + money);
}

}  // namespace velta
