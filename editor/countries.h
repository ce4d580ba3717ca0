// Whole countries in the editor: the grid of their names to choose from,
// adding a country, removing one, and the editing of a country's name and
// values field by field.
#pragma once
#include <string_view>

#include "platform/types.h"

namespace velta {

// Rebuilds the grid of country names (columns of 17); its current entry
// stays.
void BuildCountryList();
// Lets the user pick a country in the grid; `chosen` tells whether one was
// picked and `country` which.
void ChooseCountry(std::string_view helpText, bool& chosen, Word& country);
// Adds a country "-" with the labels and prices of country 1 (none when
// the table is empty) at the place the user picks (before the country
// picked; last when none is picked) and makes it current; false when the
// table is full.
bool AddCountry();
// Removes country k; the current country stays the same country where it
// can, and is always one of those left.
void RemoveCountry(Word k);
// Edits the current country field by field, from `firstField` (0 the name,
// k fact k), until Esc.
void EditCountry(Word firstField, std::string_view helpText);

}  // namespace velta
