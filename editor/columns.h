// The fact columns: hiding a column (its prices made negative in every
// country), showing a hidden column again, and editing the prices of the
// shown columns.
#pragma once
#include <string>
#include <string_view>

#include "platform/types.h"

namespace velta {

// Lets the user pick a shown fact of the current country; true when one
// was picked.
bool ChooseFactToHide();
// Hides the column of the picked fact in every country and redraws.
void HideFact();
// Lets the user pick a hidden fact; false (with the editing screen drawn
// again) when there is none or the user gave up.
bool ChooseFactToShow();
// Shows the column of the picked hidden fact again in every country.
void ShowFact();
// Edits the prices of the shown columns one after another until Esc; a
// price is set in every country.
void EditPrices(std::string_view helpText);

// The price text as the price field shows it: right-aligned in 3
// characters, then a blank.
std::string PriceFieldText(Int16 price);
// The price typed into the price field, or `old` when it is not a signed
// decimal number of 16 bits (blanks around it are dropped).
Int16 TypedPrice(std::string_view typed, Int16 old);

}  // namespace velta
