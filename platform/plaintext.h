// Plain text of the program's own files and names, for every layer above
// the platform and the tools: the words of a line, and ASCII capitals.
// Inline, so that a reader compiled on its own sources needs nothing more.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velta::platform {

// The words of a line: the runs of characters between blanks (space, tab,
// carriage return), in order; views into `line`.
inline std::vector<std::string_view> SplitWords(std::string_view line) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    std::size_t j = i;
    while (j < line.size() && !blank(line[j])) ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The Latin small letters a … z as capitals; every other byte as it is (the
// letters of code page 866 too).
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline std::string AsciiUpper(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

}  // namespace velta::platform
