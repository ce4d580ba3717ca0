// Where the editing screen puts things: which facts are shown, and the
// rows of the facts in the buy window and of their values in the facts
// window, so that a value stands level with its entry.
#pragma once
#include <functional>

#include "lib/data/countrytable.h"
#include "platform/types.h"

namespace velta {

// A fact is shown when it is present and its price positive, hidden when
// its price is negative; a fact of price 0 is neither.
inline bool IsVisibleFact(const FactRecord& f) { return f.present && f.price > 0; }
inline bool IsHiddenFact(const FactRecord& f) { return f.present && f.price < 0; }

// The row (from 1 at the top) of fact k of the country among its shown
// facts: one for each shown fact up to k, one more for each shown two-line
// fact before k.
Int16 FactRow(const CountryRecord& country, Word k);

// The baseline of line 1 of fact k's value in the facts window.
Int16 ValueY(const CountryRecord& country, Word k);

// The last shown fact of the country, 0 when none.
Word LastVisibleFact(const CountryRecord& country);

// Whether a second line of fact k of the country has a row of its own:
// typing one would not take the country beyond the rows of the screens
// (always so for a second line that is not empty).
bool SecondLineFits(const CountryRecord& country, Word k);

// The first country (0 when none) that the price `price(old)` in slot s of
// every country, where `old` is the country's own price there, would take
// beyond the rows of the screens.
Word CountryBeyondRows(Word s, const std::function<Int16(Int16 old)>& price);

// Fact k, or the first shown fact after it, within the last shown fact
// (0 when the country shows none).
Word ShownFactFrom(const CountryRecord& country, Word k);

}  // namespace velta
