/*
 * Parses the bytes of a facts file line by line into countries and their facts, storing each text
 * both cut to the game's limit and in full. A small line reader hands out the lines in order, and
 * the parser has no other position, so each fact must consume exactly its own lines. The separator
 * read after a fact decides whether another fact or another country follows. A bad marker or price
 * ends the whole read without a result.
 */
#include "facts_reader.h"

#include <charconv>
#include <limits>

namespace velta::facts_check {

namespace {

class LineReader {
 public:
  // Keeps a view and no copy, so the bytes must outlive the reader. Without a Ctrl-Z, find gives
  // npos and the view covers everything.
  explicit LineReader(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find('\x1a'))) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }

  // Past the end it keeps returning empty strings, so a truncated file needs no test at every
  // read. A line may end in LF alone.
  std::string Next() {
    const std::size_t end = bytes_.find('\n', pos_);
    std::string_view line = bytes_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return std::string(line);
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

std::string Cut(const std::string& s, std::size_t limit) { return s.substr(0, limit); }

// The price as the run-time library reads a number: leading blanks and tabs
// skipped, the number ending at a blank or tab, the rest of the line ignored.
std::optional<int> ParsePrice(const std::string& line) {
  const std::size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  std::size_t end = line.find_first_of(" \t", begin);
  if (end == std::string::npos) end = line.size();
  std::string_view token(line.data() + begin, end - begin);
  // from_chars does not accept a plus sign, so "+12" has to lose it first.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  int value = 0;
  const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The token must be used up entirely: "12x" is refused and not read as 12.
  if (ec != std::errc() || ptr != token.data() + token.size()) return std::nullopt;
  if (value < std::numeric_limits<short>::min() || value > std::numeric_limits<short>::max()) return std::nullopt;
  return value;
}

// Only the bare "**" closes a country; any other separator leads on to a further fact.
bool IsEnd(const std::string& separator) { return Cut(separator, kHeaderLimit) == "**"; }

}  // namespace

std::optional<FactsFile> ReadFactsFile(std::string_view bytes, std::string* error) {
  LineReader in(bytes);
  FactsFile file;
  file.title = Cut(in.Next(), kHeaderLimit);
  file.marker = Cut(in.Next(), kHeaderLimit);
  if (file.marker.empty() || file.marker.front() != '*') {
    if (error) *error = "second line does not begin with *: " + file.marker;
    return std::nullopt;
  }
  while (!in.AtEnd()) {
    Country country;
    country.rawName = in.Next();
    country.name = Cut(country.rawName, kNameLimit);
    std::string separator = in.Next();
    while (!IsEnd(separator)) {
      Fact fact;
      fact.rawLabel = in.Next();
      fact.label = Cut(fact.rawLabel, kLabelLimit);
      const std::optional<int> price = ParsePrice(in.Next());
      if (!price) {
        if (error)
          *error = "price is not a number in country " + std::to_string(file.countries.size() + 1) + " (" +
                   country.name + ")";
        return std::nullopt;
      }
      fact.price = *price;
      fact.rawPicture = in.Next();
      fact.picture = Cut(fact.rawPicture, kPictureLimit);
      fact.rawLine1 = in.Next();
      fact.line1 = Cut(fact.rawLine1, kTextLimit);
      const std::string next = in.Next();
      // The line after the first text line is either the separator or a second text line, and a
      // leading * decides. An empty line counts as a second text line.
      if (!next.empty() && next.front() == '*') {
        separator = next;
      } else {
        fact.twoLines = true;
        fact.rawLine2 = next;
        fact.line2 = Cut(next, kTextLimit);
        separator = in.Next();
      }
      // Dropped only now, after all its lines are read, so the next fact starts at the right line.
      if (fact.price >= 0) country.facts.push_back(std::move(fact));
      // Lets the last country end with the file, without a closing "**".
      if (in.AtEnd()) break;
    }
    file.countries.push_back(std::move(country));
  }
  return file;
}

}  // namespace velta::facts_check
