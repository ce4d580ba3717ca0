/*
 * Turns the text description of a video mode into a VideoMode, or into nothing as soon as one part
 * of it is wrong. The text is cut into lines of words, the first line must match a fixed
 * signature, and the others are filed under their first word, so their order is free. The colour
 * count is read before the palette because it decides how many palette words are required. The
 * words are views into the caller's text, which must stay alive during the parse.
 */
#include "driver/driver.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "platform/plaintext.h"

namespace velta::driver {

namespace {

constexpr std::string_view kFirstLine[] = {"VELTA", "VIDEO", "MODE", "1"};
constexpr char kEndOfFile = '\x1A';
constexpr int kMaxSide = 1024;
constexpr int kMaxType = 65535;

using platform::SplitWords;
using Words = std::vector<std::string_view>;

// The lines that carry words, split into words; blank lines and comment
// lines (first word starting with '#') left out. The text ends at Ctrl-Z.
std::vector<Words> ContentLines(std::string_view text) {
  // Without a Ctrl-Z, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find(kEndOfFile));
  std::vector<Words> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    Words words = SplitWords(text.substr(at, end - at));
    if (!words.empty() && words[0][0] != '#') lines.push_back(std::move(words));
    at = end + 1;
  }
  return lines;
}

// A decimal number in min..max, digits only.
std::optional<int> Decimal(std::string_view word, int min, int max) {
  // Five digits at most keep the value at 99999 or less, so the sum below cannot overflow; "00016"
  // reads as 16, "000016" is refused.
  if (word.empty() || word.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

// Six hexadecimal digits RRGGBB.
std::optional<std::uint32_t> Colour(std::string_view word) {
  if (word.size() != 6) return std::nullopt;
  std::uint32_t value = 0;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + 6, value, 16);
  // from_chars stops without an error at the first non-hex character: "12G456" yields 0x12, and
  // only the end pointer shows the rest was not read.
  if (ec != std::errc() || ptr != word.data() + 6) return std::nullopt;
  return value;
}

bool ParseNumber(const Words& line, int min, int max, int& into) {
  if (line.size() != 2) return false;
  auto value = Decimal(line[1], min, max);
  if (value) into = *value;
  return value.has_value();
}

// Palette entries beyond the colour count repeat the last colour.
bool ParsePalette(const Words& line, int colours, VideoMode& mode) {
  if (line.size() != static_cast<std::size_t>(colours) + 1) return false;
  for (int i = 0; i < 16; ++i) {
    // With 2 colours, entry 0 takes word 1 and entries 1 to 15 take word 2.
    auto colour = Colour(line[1 + std::min(i, colours - 1)]);
    if (!colour) return false;
    mode.palette[i] = *colour;
  }
  return true;
}

bool IsFirstLine(const Words& words) {
  // The four-iterator form also compares lengths, so a missing or extra word fails.
  return std::equal(std::begin(kFirstLine), std::end(kFirstLine), words.begin(), words.end());
}

}  // namespace

std::optional<VideoMode> ParseVideoMode(std::string_view text) {
  const std::vector<Words> lines = ContentLines(text);
  if (lines.empty() || !IsFirstLine(lines[0])) return std::nullopt;
  std::map<std::string_view, const Words*> entries;
  // A repeated key makes emplace fail and rejects the whole text.
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (!entries.emplace(lines[i][0], &lines[i]).second) return std::nullopt;

  VideoMode mode;
  const auto number = [&](std::string_view key, int min, int max, int& into) {
    auto it = entries.find(key);
    return it != entries.end() && ParseNumber(*it->second, min, max, into);
  };
  // Exactly five entries, with all five keys required, leaves no room for an unknown key.
  if (entries.size() != 5 || !number("type", 1, kMaxType, mode.screenType) ||
      !number("width", 1, kMaxSide, mode.width) || !number("height", 1, kMaxSide, mode.height) ||
      !number("colours", 2, 16, mode.colours) || (mode.colours != 2 && mode.colours != 16))
    return std::nullopt;
  auto palette = entries.find("palette");
  if (palette == entries.end() || !ParsePalette(*palette->second, mode.colours, mode)) return std::nullopt;
  return mode;
}

}  // namespace velta::driver
