/*
 * Runs the turns of one game around a hidden country. PlayTurns draws the country, builds the two
 * lists and then loops: an entry picked in ChooseFact goes to BuyFact or, if it is the last one,
 * to Guess, while leaving the list leads to AskToLeave. They share the state behind DataGame(),
 * whose turnOver and quitAsked flags or a negative balance end the loop. Entry numbers shift as
 * facts are withdrawn, so FactOfEntry must translate them against the flags from which the list
 * was built.
 */
#include "game/datagame/turn.h"

#include <string>

#include "game/datagame/answers.h"
#include "game/datagame/choice.h"
#include "game/datagame/players.h"
#include "game/datagame/results.h"
#include "game/datagame/state.h"
#include "game/datagame/texts.h"
#include "lib/data/factpicture.h"
#include "lib/data/factsfile.h"
#include "lib/data/messages.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/frames.h"
#include "lib/windows/textutil.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace velta {

using namespace datagame;

namespace {

constexpr Word kDottedLine = 0x8888;
constexpr Word kSolidLine = 0xFFFF;
constexpr std::size_t kEntryLength = 20;

CountryRecord& Country(Word country) { return *TheCountryTable().entries[country - 1]; }
FactRecord& Fact(Word country, Word fact) { return Country(country).facts[fact - 1]; }

// The fixed row of fact k: k, plus one for every two-line fact before it.
Int16 RowOf(Word country, Word fact) {
  Int16 row = static_cast<Int16>(fact);
  // If fact 1 is present with two lines and fact 2 has one, fact 3 gets row 3 + 1 = 4.
  for (Word k = 1; k < fact; ++k) {
    const FactRecord& f = Fact(country, k);
    if (f.present && HasTwoLines(f)) ++row;
  }
  return row;
}

Int16 LinesOf(const FactRecord& fact) { return HasTwoLines(fact) ? 2 : 1; }

// The value of a fact in the facts window, its first line's baseline at y
// of the buy window's coordinates.
void WriteFactValue(const FactRecord& fact, Int16 y) {
  if (fact.picture != "<>") {
    ShowFactPicture(fact.picture);
    return;
  }
  DataGameState& g = DataGame();
  ShowWindow(g.factsWindow);
  SetColorIndex(FactTextColour());
  // The facts window stands on top of the status window, while the buy window starts at the
  // bottom. The same screen height is therefore a smaller y here: above a status window 19 pixels
  // high, y 150 becomes 131.
  const Int16 lift = WindowHeight(g.statusWindow);
  auto& host = platform::TheHost();
  MoveTo(0, static_cast<Int16>(y - lift));
  host.StdWrite(fact.line1);
  if (HasTwoLines(fact)) {
    MoveTo(0, static_cast<Int16>(y - lift - CharHeight()));
    host.StdWrite(fact.line2);
  }
}

void DrawFactLines(Word country) {
  const Int16 top = InnerHeight();
  const Int16 right = static_cast<Int16>(InnerWidth() - 1);
  SetLinePattern(kDottedLine);
  SetColorIndex(LogicalColour(8));
  SetPaintMode(PaintMode::Or);
  for (Word k = 1; k <= kFactSlots; ++k) {
    const FactRecord& f = Fact(country, k);
    if (!f.present) continue;
    // The line runs below the fact's last text line: a two-line fact in row 4 has its line under
    // row 5.
    const Int16 y = static_cast<Int16>(top - 3 - CharHeight() * (RowOf(country, k) + LinesOf(f) - 1));
    MoveTo(0, y);
    LineTo(right, y);
  }
  // Pattern and paint mode are shared drawing settings, so they are put back for whatever is drawn
  // next.
  SetLinePattern(kSolidLine);
  SetPaintMode(PaintMode::Replace);
}

void BuyFact(Word entry) {
  DataGameState& g = DataGame();
  const Word k = FactOfEntry(g.currentCountry, entry);
  FactRecord& fact = Fact(g.currentCountry, k);
  Int16& money = MoneyOf(g.currentPlayer);
  if (fact.price <= money) {
    // The entry is looked up again in the list and the flags, so this has to come before the fact
    // is withdrawn and the list rebuilt.
    ShowBoughtFact(g.currentCountry, entry);
    PayForFact(g.currentCountry, k, g.currentPlayer);
  } else if (money > 0) {
    ShowWarning(kTooExpensive);
  } else {
    money = 0;
    ShowWarning(kNoMoneyLeft);
  }
  // Reached from all three branches, so a refused fact leaves the list as well.
  fact.withdrawn = true;
  BuildFactsForSale(g.currentCountry);
}

void Guess() {
  DataGameState& g = DataGame();
  if (!ChooseAnswer()) return;
  const Word answer = static_cast<Word>(g.answerMap[g.answerList.current - 1]);
  if (answer == g.currentCountry) {
    AnnounceRightAnswer();
    // The result is stored before EndTurn, which can make another player the current one.
    g.answeredRight[g.currentPlayer - 1] = true;
    g.rightAnswer[g.currentPlayer - 1] = Country(g.currentCountry).name;
    EndTurn();
  } else {
    ChargeWrongAnswer(g.currentPlayer);
    // A balance of exactly 0 lets the turn go on. A negative one is raised to 0 before EndTurn,
    // while currentPlayer still means the player who guessed.
    if (MoneyOf(g.currentPlayer) < 0) {
      MoneyOf(g.currentPlayer) = 0;
      EndTurn();
    }
  }
}

// The country's name as the title of the facts window, left-aligned.
void TitleWithCountry() {
  DataGameState& g = DataGame();
  ShowWindow(g.factsWindow);
  SetTitleAlignment(Align::Left);
  RetitleWindow(Country(g.currentCountry).name);
  ResetTitleAlignment();
}

void AskToLeave() {
  DataGameState& g = DataGame();
  SetHelpText(kChooseOption);
  bool ok = false;
  const bool yes = AskYesNo(256, ScreenY(0), kQuitQuestion, ok);
  // A yes counts only together with ok, so a question that failed keeps the game running.
  g.quitAsked = ok && yes;
  if (!g.quitAsked) return;
  SetHelpText(kPressEnter);
  RevealFacts(g.currentCountry);
  TitleWithCountry();
  platform::TheHost().Speak(Country(g.currentCountry).name);
  WaitKeyOrClick();
  RetitleWindow(kFactsRetitle);
}

}  // namespace

void InitDataGame() {
  auto& host = platform::TheHost();
  host.random.Seed(host.clock.RandomSeed());
  DataGameState& g = DataGame();
  const Int16 bottom = GameAreaBottom();
  const Int16 ch = CharHeight();
  const Int16 toRightEdge = static_cast<Int16>(-ScreenX(500));
  DeselectWindow();
  bool ok = false;
  // The status and facts windows together are as high as the buy window beside them: with 8-pixel
  // characters 19 + 147 = 166. A change to one height has to be carried over to the others.
  DefineWindow(g.buyWindow, kBuyTitle, 0, bottom, 176, static_cast<Int16>(20 * ch + 6), ok);
  DefineWindow(g.statusWindow, "", 176, bottom, toRightEdge, static_cast<Int16>(2 * ch + 3), ok);
  DefineWindow(g.factsWindow, kFactsTitle, 176, static_cast<Int16>(bottom + 2 * ch + 3), toRightEdge,
               static_cast<Int16>(18 * ch + 3), ok);
  // Placed from the facts window's rectangle, so that window must be defined first.
  DefineWindow(g.headingStrip, "", XMin(), static_cast<Int16>(g.factsWindow.rect.y2 + 1),
               static_cast<Int16>(XMax() - XMin() + 1), static_cast<Int16>(-YMax()), ok);
}

void PlayTurns() {
  DataGameState& g = DataGame();
  // PickCountry draws from 1 to this count and needs at least one country.
  if (TheCountryTable().countriesInPlay == 0) return;
  g.currentPlayer = 1;
  ResetPlayers();
  PickCountry();
  ShowHeading();
  ShowWindow(g.factsWindow);
  ClearWindow();
  ShowWindow(g.buyWindow);
  ClearWindow();
  BuildAnswerList();
  BuildFactsForSale(g.currentCountry);
  g.redrawFacts = true;
  g.turnOver = false;
  g.quitAsked = false;
  // The current player is read anew each round, because EndTurn may have called the next one.
  while (MoneyOf(g.currentPlayer) >= 0 && !g.turnOver && !g.quitAsked) {
    if (!ChooseFact()) {
      AskToLeave();
      continue;
    }
    const Word entry = g.factsForSale.current;
    if (entry < g.factsForSale.count) BuyFact(entry);
    else Guess();
  }
  HideWindow(g.statusWindow);
  HideWindow(g.factsWindow);
  HideWindow(g.buyWindow);
  HideWindow(g.headingStrip);
  FreeItemList(g.factsForSale);
  FreeItemList(g.answerList);
}

void PickCountry() {
  DataGameState& g = DataGame();
  CountryTable& table = TheCountryTable();
  const Word count = table.countriesInPlay;
  bool allUsed = true;
  for (Word c = 1; c <= count; ++c) allUsed = allUsed && Country(c).used;
  // Once every country has been used, a new round starts with all facts back on sale. Without this
  // reset the drawing loop below would never find an unused country. The country just played may
  // come up again at once.
  if (allUsed) {
    for (Word c = 1; c <= count; ++c) {
      Country(c).used = false;
      for (FactRecord& f : Country(c).facts) f.withdrawn = false;
    }
  }
  Word c = 0;
  do {
    c = static_cast<Word>(platform::TheHost().random.Next(count) + 1);
  } while (Country(c).used);
  Country(c).used = true;
  g.currentCountry = c;
  DisposeFactPicture(g.factPicture);
}

void BuildFactsForSale(Word country) {
  ItemList& list = DataGame().factsForSale;
  FreeItemList(list);
  const Int16 ch = CharHeight();
  Int16 row = 0;
  for (Word k = 1; k <= kFactSlots; ++k) {
    const FactRecord& f = Fact(country, k);
    // The row advances for absent and withdrawn facts too, leaving a gap so that the remaining
    // entries keep their places.
    ++row;
    if (f.present && !f.withdrawn) {
      std::string text = f.label;
      const int room = static_cast<int>(kEntryLength) - static_cast<int>(text.size());
      const std::string price = std::to_string(f.price);
      // A 12-character label leaves room for 8, so the price 150 is padded to 8 and ends in column
      // 20. When the room is no larger than the price, the price follows the label directly and
      // the entry is cut at 20.
      text += room > static_cast<int>(price.size()) ? JustifyRight(price, room) : price;
      AddButton(list, 0, static_cast<Int16>(ch * (19 - row)), std::string_view(text).substr(0, kEntryLength));
    }
    if (HasTwoLines(f)) ++row;
  }
  AddButton(list, 0, 2, JustifyLeft(std::string(kGuess), kEntryLength));
  LinkAsColumn(list);
}

bool ChooseFact() {
  DataGameState& g = DataGame();
  SetHelpText(kChooseFact);
  ShowPlayerStatus();
  // The list is drawn once per request; later calls leave the old entries on the screen, where the
  // shading below marks those already picked.
  if (g.redrawFacts) {
    g.redrawFacts = false;
    ShowWindow(g.factsWindow);
    if (MaxColor() > 1) DrawFactLines(g.currentCountry);
    ShowWindow(g.buyWindow);
    SetColorIndex(FactsLineColour());
    const Int16 y = static_cast<Int16>(3 * CharHeight() - 2);
    MoveTo(0, y);
    LineTo(static_cast<Int16>(InnerWidth() - 1), y);
    DrawItemList(g.factsForSale);
  } else {
    ShowWindow(g.buyWindow);
  }
  SelectFromList(g.factsForSale);
  ItemList& list = g.factsForSale;
  // The last entry, the guess, is not shaded because it stays available.
  if (list.chosen && list.current < list.count) {
    const Rect& box = GetItem(list, list.current)->box;
    ShadeBox(box.x1, box.x2, box.y1, box.y2);
  }
  return list.chosen;
}

Word FactOfEntry(Word country, Word entry) {
  Word n = 0;
  // Counts the facts still on sale: with fact 2 withdrawn and facts 1 and 3 present, entry 2 is
  // fact 3. An entry beyond them yields kFactSlots.
  for (Word k = 1; k <= kFactSlots; ++k) {
    const FactRecord& f = Fact(country, k);
    if (f.withdrawn || !f.present) continue;
    if (++n == entry) return k;
  }
  return kFactSlots;
}

void ShowBoughtFact(Word country, Word entry) {
  const Word k = FactOfEntry(country, entry);
  WriteFactValue(Fact(country, k), GetItem(DataGame().factsForSale, entry)->textAt.y);
}

void ShowFactValue(Word country, Word fact) {
  // Worked out from the fixed row and not from a list item, since a withdrawn fact no longer has
  // one.
  const Int16 y = static_cast<Int16>(CharHeight() * (19 - RowOf(country, fact)) + CharBase());
  WriteFactValue(Fact(country, fact), y);
}

void RevealFacts(Word country) {
  for (Word k = 1; k <= kFactSlots; ++k)
    if (Fact(country, k).present) ShowFactValue(country, k);
}

void ShowFactPicture(std::string_view name) {
  DataGameState& g = DataGame();
  velta::ShowFactPicture(g.factPicture, g.factsWindow, name);
}

}  // namespace velta
