// Names of data files: which directory entries a choice offers, and the
// chain of base names behind the lines of a list. Plain text work, without
// the screen.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace velta {

// Whether a directory entry's name, its part before the first "." in
// capitals and without blanks, is one of `accepted`.
bool NameIsOneOf(std::string_view entryName, std::initializer_list<std::string_view> accepted);

// A file name up to its first ".".
std::string BaseOf(std::string_view fileName);

// Base names of at most 8 characters on the heap, one for each line of a
// list, in the list's order.
struct NameChain {
  std::vector<std::string> names;
};
void AppendName(NameChain& chain, std::string_view name);
// Name n, counted from 1; empty past the end.
std::string NameAt(const NameChain& chain, Word n);
void ReleaseNames(NameChain& chain);

}  // namespace velta
