// Reads a facts file as the game reads it (line limits, separator lines,
// one- and two-line facts, negative prices dropped), and keeps the full
// lines too, so that a checker can tell a value that fits from one that the
// game would cut.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velta::facts_check {

// The limits of the game's country table and records.
inline constexpr int kMaxCountries = 50;
inline constexpr int kMaxSlots = 16;
inline constexpr std::size_t kNameLimit = 25;
inline constexpr std::size_t kLabelLimit = 20;
inline constexpr std::size_t kPictureLimit = 8;
inline constexpr std::size_t kTextLimit = 56;
inline constexpr std::size_t kHeaderLimit = 80;

struct Fact {
  std::string label;      // as stored by the game (cut to 20)
  int price = 0;
  std::string picture;    // "<>" or a picture base name
  std::string line1;
  std::string line2;      // empty for a one-line fact
  bool twoLines = false;
  // The lines as they stand in the file, before any cut.
  std::string rawLabel, rawPicture, rawLine1, rawLine2;
};

struct Country {
  std::string name;
  std::string rawName;
  std::vector<Fact> facts;  // present facts in slot order (negative prices dropped)
};

struct FactsFile {
  std::string title;
  std::string marker;
  std::vector<Country> countries;
};

// Reads the bytes of a facts file (code page 866, CR LF; Ctrl-Z ends it).
// nullopt with `error` set where the game's loader fails: a marker that does
// not begin with "*", or a price that is not a signed 16-bit number.
std::optional<FactsFile> ReadFactsFile(std::string_view bytes, std::string* error);

}  // namespace velta::facts_check
