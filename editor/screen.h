// The editing screen: the facts list with its prices in the buy window, and
// the current country's name and values in the facts window, each value
// level with its entry.
#pragma once
#include <string>
#include <string_view>

#include "lib/data/countrytable.h"
#include "lib/windows/stack.h"
#include "platform/types.h"

namespace velta {

// The picture name of a text fact; any other name makes a picture fact.
inline constexpr std::string_view kTextFact = "<>";
inline bool IsPictureFact(const FactRecord& f) { return f.picture != kTextFact; }

// Shows the window and clears it.
void ShowAndClear(WindowRecord& w);

// Draws both windows of the editing screen for the current country: its
// name as the facts window's title, its values, and the facts list of
// country `listed` (country 1 at the start of a file and when "Покажи
// факт" ends, the current country while it is edited) with its marker.
void DrawEditScreen(Word listed);
// The current country's name as the title of the facts window,
// left-aligned ("    Факты      " when the table is empty).
void TitleFactsWindow();
// The values of the current country's shown facts in the facts window.
void DrawCountryValues();
// Draws fact k's value of country c in the facts window.
void DrawFactValue(Word c, Word k);

// The facts list of the country: one entry per shown fact, its label and
// its price, each level with the fact's value.
void BuildFactList(Word country);
// The same for the hidden facts.
void BuildHiddenFactList(Word country);
// Makes the current entry of the facts list look marked.
void MarkCurrentFact();
// The text of a fact's entry: the label, then the price's absolute value
// right-aligned up to 20 characters (wider when the number needs it), the
// whole cut to 20.
std::string FactEntryText(const FactRecord& f);

}  // namespace velta
