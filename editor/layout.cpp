/*
 * Turns a country's facts into screen rows and tests whether a change still fits. FactRow counts
 * the rows and ValueY turns that count into a baseline, with y growing upwards. SecondLineFits and
 * CountryBeyondRows try the change on a copy of the record, so the editor's table stays as it was.
 */
#include "editor/layout.h"

#include "editor/state.h"
#include "lib/graphics/paint.h"

namespace velta {

Int16 FactRow(const CountryRecord& country, Word k) {
  Int16 row = 0;
  for (Word s = 1; s <= k && s <= kFactSlots; ++s) {
    const FactRecord& f = country.facts[s - 1];
    if (!IsVisibleFact(f)) continue;
    ++row;
    // With a shown two-line fact 1 and a shown fact 2, k = 2 gives 1 + 1 + 1 = row 3.
    if (s < k && HasTwoLines(f)) ++row;
  }
  return row;
}

Int16 ValueY(const CountryRecord& country, Word k) {
  const Int16 ch = CharHeight();
  // The facts window stands this much higher than the buy window.
  const Int16 lift = static_cast<Int16>(2 * ch + 2);
  // Row 1 gives 18 * ch + base less the lift, which is 16 * ch + base - 2.
  return static_cast<Int16>(ch * (19 - FactRow(country, k)) + CharBase() - lift);
}

Word LastVisibleFact(const CountryRecord& country) {
  for (Word k = kFactSlots; k >= 1; --k)
    if (IsVisibleFact(country.facts[k - 1])) return k;
  return 0;
}

bool SecondLineFits(const CountryRecord& country, Word k) {
  CountryRecord typed = country;
  FactRecord& fact = typed.facts[k - 1];
  // A blank stands in for typed text, so that the line counts as not empty.
  if (fact.line2.empty()) fact.line2 = " ";
  return FirstFactBeyondRows(typed) == 0;
}

Word CountryBeyondRows(Word s, const std::function<Int16(Int16 old)>& price) {
  for (Word c = 1; c <= EditorCountryCount(); ++c) {
    CountryRecord changed = EditorCountry(c);
    Int16& p = changed.facts[s - 1].price;
    p = price(p);
    if (FirstFactBeyondRows(changed) != 0) return c;
  }
  return 0;
}

Word ShownFactFrom(const CountryRecord& country, Word k) {
  const Word last = LastVisibleFact(country);
  if (k < 1) k = 1;
  while (k < last && !IsVisibleFact(country.facts[k - 1])) ++k;
  // With no shown fact, last is 0, the loop above does not run and 0 is returned.
  return k > last ? last : k;
}

}  // namespace velta
