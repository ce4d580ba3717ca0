#include "editor/countries.h"

#include <memory>
#include <string>

#include "editor/editfield.h"
#include "editor/layout.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/texts.h"
#include "lib/data/factpicture.h"
#include "lib/data/messages.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

using namespace editor;

namespace {

constexpr int kPerColumn = 17;
constexpr Int16 kColumnWidth = 208;
constexpr Int16 kNameLength = 25;
constexpr Int16 kPictureLength = 8;
constexpr Int16 kLineLength = 56;

// Whether fact k's column holds pictures: country 1 decides, when it has
// a fact k.
bool IsPictureColumn(Word k) {
  if (!HasEditorCountry(1)) return false;
  const FactRecord& f = EditorCountry(1).facts[k - 1];
  return f.present && IsPictureFact(f);
}

// The country record of a new country "-": the labels and prices of
// country 1 in every slot, empty values, as many facts as country 1 has
// (none when there is no country 1).
std::unique_ptr<CountryRecord> NewCountry() {
  auto country = std::make_unique<CountryRecord>();
  country->name = "-";
  country->used = false;
  Word present = 0;
  if (HasEditorCountry(1))
    for (const FactRecord& f : EditorCountry(1).facts) present += f.present ? 1 : 0;
  for (Word k = 1; k <= kFactSlots; ++k) {
    FactRecord& f = country->facts[k - 1];
    if (HasEditorCountry(1)) {
      f.label = EditorCountry(1).facts[k - 1].label;
      f.price = EditorCountry(1).facts[k - 1].price;
    }
    f.picture = kTextFact;
    f.line1.clear();
    f.line2 = k < kFactSlots ? "*" : "";
    f.withdrawn = false;
    f.present = k <= present;
  }
  return country;
}

// Moves country `from` to place `to` (to < from): the countries between
// move one place up.
void MoveCountry(Word from, Word to) {
  auto& entries = EditorTable().entries;
  std::unique_ptr<CountryRecord> moved = std::move(entries[from - 1]);
  for (Word c = from; c > to; --c) entries[c - 1] = std::move(entries[c - 2]);
  entries[to - 1] = std::move(moved);
}

// The field being edited: 0 the name, k fact k; `secondLine` for line 2 of
// a two-line text fact.
struct EditedField {
  Word number = 0;
  bool secondLine = false;
};

// Whether fact k has a second line that is edited on its own: a text fact
// with two lines, whose second line has a row on the screens.
bool EditsSecondLine(const CountryRecord& country, Word k) {
  const FactRecord& f = country.facts[k - 1];
  return !IsPictureFact(f) && HasTwoLines(f) && SecondLineFits(country, k);
}

// The loaded picture of the current country once more, over a value that
// was drawn again where it lies.
void ShowLoadedPicture() {
  EditorState& e = Editor();
  if (e.factPicture.loaded && e.factPictureShownFor == static_cast<int>(e.currentCountry))
    ShowFactPicture(e.factPicture, e.factsWindow, "");
}

// Edits the country's name on the title strip of the facts window.
EditKey EditName(CountryRecord& country) {
  EditorState& e = Editor();
  const Margins margins = WidenDrawingArea(4, 0, CharHeight());
  const Int16 y = static_cast<Int16>(ValueY(country, 1) + CharHeight() + 3);
  SetBackground(driver::kSolidPattern, e.factsWindow.titleBackColour);
  const EditKey key = EditField(country.name, 0, y, kNameLength, NewWindowColours().titleText,
                                e.factsWindow.titleBackColour,
                                [&](const std::string& text) { country.name = text.substr(0, kCountryNameLength); });
  SetBackground(e.factsWindow.pattern, e.factsWindow.backColour);
  RestoreDrawingArea(margins);
  TitleFactsWindow();
  return key;
}

// Edits the field in place, stores what was typed and draws the value
// again; returns the key that ended the edit.
EditKey EditOneField(const EditedField& field) {
  EditorState& e = Editor();
  CountryRecord& country = EditorCountry(e.currentCountry);
  ShowWindow(e.factsWindow);
  if (field.number == 0) return EditName(country);
  FactRecord& fact = country.facts[field.number - 1];
  const bool pictureColumn = IsPictureColumn(field.number);
  std::string text;
  if (IsPictureFact(fact)) {
    text = fact.picture;
    fact.line1 = " ";
  } else {
    text = field.secondLine ? fact.line2 : fact.line1;
  }
  const Int16 limit = pictureColumn || IsPictureFact(fact) ? kPictureLength : kLineLength;
  Int16 y = ValueY(country, field.number);
  if (field.secondLine) y = static_cast<Int16>(y - CharHeight());
  const EditKey key = EditField(text, 0, y, limit, NewWindowColours().back, FactTextColour(), [&](const std::string& typed) {
    if (pictureColumn) fact.picture = typed.substr(0, kPictureNameLength);
    else if (field.secondLine) fact.line2 = typed;
    else fact.line1 = typed;
  });
  if (pictureColumn) e.factPictureShownFor = -1;
  DrawFactValue(e.currentCountry, field.number);
  if (!pictureColumn) ShowLoadedPicture();
  return key;
}

// The field after the key that ended an edit.
void MoveField(EditedField& field, const EditKey& key) {
  EditorState& e = Editor();
  const CountryRecord& country = EditorCountry(e.currentCountry);
  const bool down = IsEnter(key) || IsExtended(key, kScanDown);
  if (down) {
    if (field.number == 0) {
      field = {1, false};
    } else if (!field.secondLine && EditsSecondLine(country, field.number)) {
      field.secondLine = true;
    } else {
      field = {static_cast<Word>(field.number + 1), false};
    }
  } else if (IsExtended(key, kScanUp)) {
    if (field.secondLine) {
      field.secondLine = false;
    } else if (field.number > 0) {
      --field.number;
      while (field.number > 1 && !IsVisibleFact(country.facts[field.number - 1])) --field.number;
    }
  } else if (IsExtended(key, kScanPgUp) || IsExtended(key, kScanPgDn)) {
    const bool back = IsExtended(key, kScanPgUp);
    if (back ? e.currentCountry > 1 : e.currentCountry < EditorCountryCount()) {
      e.currentCountry = static_cast<Word>(back ? e.currentCountry - 1 : e.currentCountry + 1);
      DrawEditScreen(e.currentCountry);
      if (EditorCountry(e.currentCountry).name == "-") field.number = 0;
    }
  }
  if (field.number > 0) {
    const CountryRecord& now = EditorCountry(e.currentCountry);
    field.number = ShownFactFrom(now, field.number);
    if (field.number == 0 || !EditsSecondLine(now, field.number)) field.secondLine = false;
  }
}

}  // namespace

void BuildCountryList() {
  ItemList& list = Editor().countryList;
  const Word keep = list.current;
  FreeItemList(list);
  const Int16 ch = CharHeight();
  for (Word i = 1; i <= EditorCountryCount(); ++i) {
    const int m = (i - 1) / kPerColumn;
    AddButton(list, static_cast<Int16>(kColumnWidth * m), static_cast<Int16>(ch * (kPerColumn * m - i + kPerColumn)),
              JustifyLeft(EditorCountry(i).name, kNameLength));
  }
  LinkAsGrid(list, kPerColumn);
  // The list opens on the country chosen last.
  if (keep >= 1 && keep <= list.count) list.current = keep;
}

void ChooseCountry(std::string_view helpText, bool& chosen, Word& country) {
  EditorState& e = Editor();
  chosen = false;
  country = 0;
  // An empty table has nothing to choose from.
  if (e.countryList.count == 0) return;
  SetHelpText(helpText);
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  const NewWindowSettings before = NewWindowColours();
  const bool colour = MaxColor() != 1;
  if (colour) SetWindowColours(-1, LogicalColour(15), -1, -1, -1, before.pattern);
  const Int16 width = static_cast<Int16>(kColumnWidth * (EditorCountryCount() / kPerColumn + 1) + 8);
  const Int16 height = static_cast<Int16>(18 * CharHeight() + 3);
  bool ok = false;
  OpenWindow(kAnswerTitle, ScreenX(0), ScreenY(0), width, height, ok);
  if (colour) SetWindowColours(-1, before.back, -1, -1, -1, before.pattern);
  ResetWindowAnchor();
  if (!ok) {
    ShowWarning(kNoMemory);
    WaitKeyOrClick();
    platform::HaltFatal(0);
  }
  DrawItemList(e.countryList);
  SelectFromList(e.countryList);
  chosen = e.countryList.chosen && e.countryList.current >= 1 && e.countryList.current <= EditorCountryCount();
  country = e.countryList.current;
  CloseWindow();
}

bool AddCountry() {
  EditorState& e = Editor();
  CountryTable& table = EditorTable();
  if (table.countryCount >= kMaxCountries) return false;
  std::unique_ptr<CountryRecord> country = NewCountry();
  platform::TheHost().heap.Allocate(table.recordSize);
  table.entries[table.countryCount] = std::move(country);
  ++table.countryCount;
  table.countriesInPlay = table.countryCount;
  e.currentCountry = table.countryCount;
  // Country numbers change: the picture loaded is no longer known to be
  // the current country's.
  e.factPictureShownFor = -1;
  BuildCountryList();
  bool chosen = false;
  Word place = 0;
  ChooseCountry(kChoosePlace, chosen, place);
  if (chosen && place < table.countryCount) {
    MoveCountry(table.countryCount, place);
    e.currentCountry = place;
  }
  return true;
}

void RemoveCountry(Word k) {
  EditorState& e = Editor();
  CountryTable& table = EditorTable();
  if (k < 1 || k > table.countryCount) return;
  table.entries[k - 1].reset();
  platform::TheHost().heap.Release(table.recordSize);
  for (Word c = k; c < table.countryCount; ++c) table.entries[c - 1] = std::move(table.entries[c]);
  --table.countryCount;
  table.countriesInPlay = table.countryCount;
  // The current country stays the same country; when it was the one
  // removed, the one that took its place (or the new last one).
  if (e.currentCountry > k) --e.currentCountry;
  if (e.currentCountry > table.countryCount) e.currentCountry = table.countryCount;
  if (e.currentCountry < 1) e.currentCountry = 1;
  e.factPictureShownFor = -1;
}

void EditCountry(Word firstField, std::string_view helpText) {
  EditorState& e = Editor();
  if (!HasEditorCountry(e.currentCountry)) return;
  DrawEditScreen(e.currentCountry);
  EditedField field{firstField, false};
  if (EditorCountry(e.currentCountry).name == "-") field.number = 0;
  if (field.number > 0) field.number = ShownFactFrom(EditorCountry(e.currentCountry), field.number);
  SetHelpText(helpText);
  ShowWindow(e.factsWindow);
  for (;;) {
    const EditKey key = EditOneField(field);
    if (IsEsc(key)) break;
    MoveField(field, key);
  }
}

}  // namespace velta
