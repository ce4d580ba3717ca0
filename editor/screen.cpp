#include "editor/screen.h"

#include <array>
#include <cstdlib>

#include "editor/layout.h"
#include "editor/state.h"
#include "editor/texts.h"
#include "lib/data/factpicture.h"
#include "lib/data/messages.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/selection.h"
#include "lib/windows/textutil.h"

namespace velta {

using namespace editor;

namespace {

constexpr std::size_t kEntryLength = 20;

// The rows of the buy window, from 1 at the top: the entry on row r stands
// at y = CH × (19 − r), so the lowest is row 19.
constexpr Int16 kBuyWindowRows = 19;

// One entry per present fact that `listed` takes. The row counter grows for
// every shown fact and for every listed one, and once more after such a fact
// with two lines. When that would put an entry below the buy window (hidden
// facts with two lines after the shown ones), the entries stand on rows
// 1, 2, … instead.
void BuildList(Word country, bool (*listed)(const FactRecord&)) {
  ItemList& list = Editor().factList;
  FreeItemList(list);
  if (!HasEditorCountry(country)) return;
  const auto& facts = EditorCountry(country).facts;
  std::array<Int16, kFactSlots> rowOf{};
  Int16 row = 0, lowest = 0;
  for (Word k = 0; k < kFactSlots; ++k) {
    const FactRecord& f = facts[k];
    if (!IsVisibleFact(f) && !listed(f)) continue;
    ++row;
    if (listed(f)) rowOf[k] = lowest = row;
    if (HasTwoLines(f)) ++row;
  }
  const bool stacked = lowest > kBuyWindowRows;
  const Int16 ch = CharHeight();
  Int16 entries = 0;
  for (Word k = 0; k < kFactSlots; ++k) {
    if (rowOf[k] == 0) continue;
    ++entries;
    AddButton(list, 0, static_cast<Int16>(ch * (19 - (stacked ? entries : rowOf[k]))), FactEntryText(facts[k]));
  }
  LinkAsColumn(list);
}

// The picture of a picture fact of country c at the lower right corner of
// the facts window. The picture loaded stays for as long as the same
// country is drawn.
void ShowValuePicture(Word c, std::string_view name) {
  EditorState& e = Editor();
  if (e.factPictureShownFor != static_cast<int>(c)) {
    DisposeFactPicture(e.factPicture);
    e.factPictureShownFor = c;
  }
  ShowFactPicture(e.factPicture, e.factsWindow, name);
}

}  // namespace

void ShowAndClear(WindowRecord& w) {
  ShowWindow(w);
  ClearWindow();
}

void DrawEditScreen(Word listed) {
  EditorState& e = Editor();
  ShowAndClear(e.factsWindow);
  ShowAndClear(e.buyWindow);
  TitleFactsWindow();
  BuildFactList(listed);
  ShowWindow(e.buyWindow);
  DrawItemList(e.factList);
  MarkCurrentFact();
  DrawCountryValues();
}

void TitleFactsWindow() {
  EditorState& e = Editor();
  ShowWindow(e.factsWindow);
  if (!HasEditorCountry(e.currentCountry)) {
    RetitleWindow(kFactsTitle);
    return;
  }
  SetTitleAlignment(Align::Left);
  RetitleWindow(EditorCountry(e.currentCountry).name);
  ResetTitleAlignment();
}

void DrawCountryValues() {
  EditorState& e = Editor();
  ShowWindow(e.factsWindow);
  if (!HasEditorCountry(e.currentCountry)) return;
  for (Word k = 1; k <= kFactSlots; ++k)
    if (IsVisibleFact(EditorCountry(e.currentCountry).facts[k - 1])) DrawFactValue(e.currentCountry, k);
}

void DrawFactValue(Word c, Word k) {
  EditorState& e = Editor();
  ShowWindow(e.factsWindow);
  const CountryRecord& country = EditorCountry(c);
  const FactRecord& fact = country.facts[k - 1];
  const Int16 y = ValueY(country, k);
  SetColorIndex(FactTextColour());
  UseOpaqueText();
  MoveTo(0, y);
  WriteString(IsPictureFact(fact) ? fact.picture : fact.line1);
  if (HasTwoLines(fact)) {
    MoveTo(0, static_cast<Int16>(y - CharHeight()));
    WriteString(fact.line2);
  }
  if (IsPictureFact(fact)) ShowValuePicture(c, fact.picture);
}

void BuildFactList(Word country) { BuildList(country, IsVisibleFact); }
void BuildHiddenFactList(Word country) { BuildList(country, IsHiddenFact); }

void MarkCurrentFact() {
  ItemList& list = Editor().factList;
  if (list.count == 0 || list.markerShown) return;
  InvertItemBox(*GetItem(list, list.current));
  list.markerShown = true;
}

std::string FactEntryText(const FactRecord& f) {
  std::string text = f.label;
  const int room = static_cast<int>(kEntryLength) - static_cast<int>(text.size());
  const std::string price = std::to_string(std::abs(static_cast<int>(f.price)));
  text += room > static_cast<int>(price.size()) ? JustifyRight(price, room) : price;
  return text.substr(0, kEntryLength);
}

}  // namespace velta
