#include "editor/columns.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "editor/editfield.h"
#include "editor/layout.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/texts.h"
#include "lib/data/messages.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/textutil.h"

namespace velta {

using namespace editor;

namespace {

// The price field holds 4 characters, a minus sign included.
constexpr Int16 kPriceLength = 4;

// The slot of entry n of a list of the facts that `listed` takes.
Word SlotOfEntry(Word country, Word n, bool (*listed)(const FactRecord&)) {
  Word found = 0;
  for (Word k = 1; k <= kFactSlots; ++k)
    if (listed(EditorCountry(country).facts[k - 1]) && ++found == n) return k;
  return 0;
}

// `sign` × the absolute value of the price.
Int16 WithSign(Int16 price, int sign) {
  // −32768 has no positive counterpart: it is shown as 32767.
  const int magnitude = std::min(std::abs(static_cast<int>(price)), 32767);
  return static_cast<Int16>(sign * magnitude);
}

// The price of slot s becomes `sign` × its absolute value in every country.
void SetColumnSign(Word s, int sign) {
  for (Word c = 1; c <= EditorCountryCount(); ++c) {
    Int16& price = EditorCountry(c).facts[s - 1].price;
    price = WithSign(price, sign);
  }
}

// The price slot after f as the price editing moves: forward over the slots
// that are not shown, and never past the last shown one.
Word PriceSlotFrom(Word f) { return ShownFactFrom(EditorCountry(Editor().currentCountry), f); }

}  // namespace

bool ChooseFactToHide() {
  EditorState& e = Editor();
  BuildFactList(e.currentCountry);
  ShowAndClear(e.buyWindow);
  DrawItemList(e.factList);
  SetHelpText(kChooseFact);
  ShowWindow(e.buyWindow);
  if (e.factList.count == 0) return false;
  SelectFromList(e.factList);
  return e.factList.chosen;
}

void HideFact() {
  EditorState& e = Editor();
  const Word s = SlotOfEntry(e.currentCountry, e.factList.current, IsVisibleFact);
  if (s != 0) SetColumnSign(s, -1);
  BuildFactList(e.currentCountry);
  ShowAndClear(e.buyWindow);
  DrawItemList(e.factList);
  ShowAndClear(e.factsWindow);
  DrawCountryValues();
}

bool ChooseFactToShow() {
  EditorState& e = Editor();
  BuildHiddenFactList(e.currentCountry);
  if (e.factList.count > 0) {
    ShowAndClear(e.buyWindow);
    DrawItemList(e.factList);
    ShowAndClear(e.factsWindow);
    ShowWindow(e.buyWindow);
    SelectFromList(e.factList);
    if (e.factList.chosen) return true;
  }
  DrawEditScreen(1);
  return false;
}

void ShowFact() {
  EditorState& e = Editor();
  const Word s = SlotOfEntry(e.currentCountry, e.factList.current, IsHiddenFact);
  if (s == 0) return;
  // A column that a country has no room for stays hidden.
  if (const Word c = CountryBeyondRows(s, [](Int16 old) { return WithSign(old, 1); }); c != 0) {
    const std::string help = HelpText();
    ShowWarning(std::string(kNoRoomForFact) + EditorCountry(c).name);
    SetHelpText(help);
    return;
  }
  SetColumnSign(s, 1);
  BuildHiddenFactList(e.currentCountry);
  if (e.factList.count == 0) return;
  ShowAndClear(e.buyWindow);
  DrawItemList(e.factList);
}

void EditPrices(std::string_view helpText) {
  EditorState& e = Editor();
  ShowAndClear(e.buyWindow);
  BuildFactList(1);
  ShowWindow(e.buyWindow);
  DrawItemList(e.factList);
  MarkCurrentFact();
  SetHelpText(helpText);
  if (!HasEditorCountry(1) || !HasEditorCountry(e.currentCountry)) return;
  // The entry of each slot in the list just drawn (0: none).
  std::array<Word, kFactSlots + 1> entryOfSlot{};
  for (Word k = 1, n = 0; k <= kFactSlots; ++k)
    if (IsVisibleFact(EditorCountry(1).facts[k - 1])) entryOfSlot[k] = ++n;
  const Margins margins = WidenDrawingArea(0, 8, 0);
  const Int16 x = static_cast<Int16>(17 * CharWidth('M'));
  Word f = PriceSlotFrom(1);
  while (f != 0) {
    const Int16 old = EditorCountry(1).facts[f - 1].price;
    ListItem* entry = entryOfSlot[f] != 0 ? GetItem(e.factList, entryOfSlot[f]) : nullptr;
    const Int16 y = entry != nullptr
                        ? entry->textAt.y
                        : static_cast<Int16>(CharHeight() * (19 - FactRow(EditorCountry(1), f)) + CharBase());
    const EditKey key = EditField(PriceFieldText(old), x, y, kPriceLength, NewWindowColours().back, ItemTextColour(),
                                  [f, old](const std::string& typed) {
                                    const Int16 price = TypedPrice(typed, old);
                                    // A price that would give a country more
                                    // rows than the screens show is not taken.
                                    if (CountryBeyondRows(f, [price](Int16) { return price; }) != 0) return;
                                    for (Word c = 1; c <= EditorCountryCount(); ++c)
                                      EditorCountry(c).facts[f - 1].price = price;
                                  });
    if (entry != nullptr) {
      entry->text = FactEntryText(EditorCountry(1).facts[f - 1]);
      DrawItem(*entry, e.factList.markerShown && e.factList.current == entryOfSlot[f]);
    }
    if (IsEsc(key)) break;
    if (IsEnter(key) || IsExtended(key, kScanDown)) {
      ++f;
    } else if (IsExtended(key, kScanUp) && f > 1) {
      --f;
      while (f > 1 && !IsVisibleFact(EditorCountry(e.currentCountry).facts[f - 1])) --f;
    }
    f = PriceSlotFrom(f);
  }
  RestoreDrawingArea(margins);
}

std::string PriceFieldText(Int16 price) { return JustifyRight(std::to_string(price), 3) + " "; }

Int16 TypedPrice(std::string_view typed, Int16 old) {
  const std::string text = TrimLeft(' ', TrimRight(' ', std::string(typed)));
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || end != last || value < std::numeric_limits<Int16>::min() ||
      value > std::numeric_limits<Int16>::max())
    return old;
  return static_cast<Int16>(value);
}

}  // namespace velta
