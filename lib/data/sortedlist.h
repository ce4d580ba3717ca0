// The program's one sorted text list: texts are inserted one by one and
// taken out again smallest first, compared from SortKeyStart on by their
// code page 866 codes.
#pragma once
#include <string>
#include <string_view>

#include "platform/types.h"

namespace velta {

// Start-up: an empty list, keys compared from position 1.
void InitSortedList();
// Stores a copy of the text (cut to 255 characters) in key order; a text
// goes before stored texts of an equal key.
void InsertSorted(std::string_view text);
// Removes and returns the first text; "NIL" when the list is empty.
std::string TakeFirst();
bool SortedListEmpty();
// The position (from 1) from which keys are compared.
Word SortKeyStart();
void SetSortKeyStart(Word position);

}  // namespace velta
