/*
 * Turns the text of a coordinate file into map countries. ReadCountryTable takes the header
 * numbers, passes the body through the sorted text list shared with other code, and gives the
 * lines back in name order to ReadCountryLine, which fills one entry each. Points after the first
 * are chained and entered in the host's heap count by AppendPoint; ClearCountryTable takes them
 * out again, so it must run before a table is refilled.
 */
#include "game/image/coordinate_reader.h"

#include <limits>
#include <optional>

#include "lib/data/sortedlist.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

namespace {

constexpr std::size_t kLineLimit = 255;
constexpr std::size_t kMaxName = 25;
constexpr std::size_t kFieldWidth = 3;
// Country lines are compared from their name on, after group code and marker.
constexpr Word kCountrySortKeyStart = 4;

// A group code digit: "1"–"9", "A"–"F" in either case; anything else 0.
int GroupDigit(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const char c = text[at];
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// The 3 characters at `at` (fewer where the line ends): leading blanks, then
// a whole number, with an optional sign, up to the field's end.
std::optional<Int16> CoordinateField(std::string_view text, std::size_t at) {
  // At most 3 characters are taken, so the value lies between -99 and 999 and always fits Int16. "
  // -5" gives -5; "12 " fails, because blanks are skipped only in front, and so does a sign alone.
  std::string_view field = at < text.size() ? text.substr(at, kFieldWidth) : std::string_view();
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  bool negative = false;
  if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  if (field.empty()) return std::nullopt;
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return static_cast<Int16>(negative ? -value : value);
}

// A header number: ReadLn of an integer, within 16 bits.
std::optional<Int16> ReadHeaderNumber(platform::TextFile& file, int& ioResult) {
  const LongInt value = file.ReadInteger();
  // The rest of the line is dropped before the error is fetched, so the next number starts on a
  // fresh line.
  file.SkipLine();
  ioResult = file.IOResult();
  if (ioResult == 0 && (value < std::numeric_limits<Int16>::min() || value > std::numeric_limits<Int16>::max()))
    ioResult = platform::IoError::kInvalidNumber;
  if (ioResult != 0) return std::nullopt;
  return static_cast<Int16>(value);
}

// The body's country lines into the sorted text list, ordered from
// position 4. I/O errors here go unreported.
void SortCountryLines(platform::TextFile& file) {
  SetSortKeyStart(kCountrySortKeyStart);
  while (!file.Eof()) {
    const std::string line = file.ReadLine(kLineLimit);
    file.IOResult();
    if (!line.empty() && line[0] != '{') InsertSorted(line);
  }
  // The start position belongs to the list, not to this file; left at 4 it would change the order
  // of the next texts sorted.
  SetSortKeyStart(1);
}

void DropSortedTexts() {
  while (!SortedListEmpty()) TakeFirst();
}

// "*" gives fill and arrow, "+" gives dot and arrow, and everything else fill alone.
void SetMarks(MapCountry& country, char marker) {
  country.fillMark = marker != '+';
  country.dotMark = marker == '+';
  country.arrowMark = marker == '*' || marker == '+';
}

// Appends a point: the first into the entry, later ones at the chain's end.
void AppendPoint(MapCountry& country, int pointsSoFar, Int16 x, Int16 y) {
  if (pointsSoFar == 0) {
    country.points.x = x;
    country.points.y = y;
    return;
  }
  MapPoint* last = &country.points;
  while (last->next) last = last->next.get();
  // Only chained points are counted, with the same size that ClearCountryTable releases; the first
  // one is part of the entry.
  platform::TheHost().heap.Allocate(kMapPointSize);
  last->next = std::make_unique<MapPoint>();
  last->next->x = x;
  last->next->y = y;
}

}  // namespace

void ClearCountryTable(MapCountryTable& table) {
  for (MapCountry& country : table.countries) {
    // Each step detaches the next point before the current one is destroyed, giving one Release
    // per point and no nested destruction of a long chain.
    for (std::unique_ptr<MapPoint> p = std::move(country.points.next); p; p = std::move(p->next))
      platform::TheHost().heap.Release(kMapPointSize);
    country = MapCountry{};
  }
  table.layout = MapLayout{};
  table.count = 0;
}

CoordinateFault ReadCountryLine(std::string text, MapCountry& country) {
  // One digit per half byte: "1A" gives 16 * 1 + 10 = 26, the bits of 0x1A.
  country.groups = static_cast<Byte>(16 * GroupDigit(text, 0) + GroupDigit(text, 1));
  text.erase(0, 2);

  // The marker is still in front here, so it uses up one of the 25 characters. It counts only
  // directly after the group code; a blank before it makes the country a plain filled one.
  std::string name = TrimRight(' ', text.substr(0, text.find("x:"))).substr(0, kMaxName);
  const char marker = name.empty() ? ' ' : name[0];
  SetMarks(country, marker);
  if (marker == '*' || marker == '+') name = TrimLeft(marker, name);
  country.name = TrimLeft(' ', name);
  country.asked = false;

  int points = 0;
  do {
    const std::size_t xAt = text.find("x:");
    const auto x = xAt == std::string::npos ? std::nullopt : CoordinateField(text, xAt + 2);
    if (!x) return CoordinateFault::X;
    const std::size_t yAt = text.find("y:");
    const auto y = yAt == std::string::npos ? std::nullopt : CoordinateField(text, yAt + 2);
    if (!y) return CoordinateFault::Y;
    AppendPoint(country, points++, *x, *y);
    // Cuts through the y field and one separator. In "x: 10,y: 20;x: 30,y: 40" the "y:" is at 6,
    // so 12 characters go and "x: 30,y: 40" remains. A last point without a separator is fine, as
    // erase stops at the end of the text.
    text.erase(0, yAt + 2 + kFieldWidth + 1);
  } while (text.find("x:") != std::string::npos);
  return CoordinateFault::None;
}

CoordinateReading ReadCountryTable(platform::TextFile& file, MapCountryTable& table) {
  CoordinateReading reading;
  Int16* header[] = {&table.layout.pictureX, &table.layout.pictureY, &table.layout.windowWidth,
                     &table.layout.windowHeight};
  for (Int16* number : header) {
    const auto value = ReadHeaderNumber(file, reading.ioResult);
    if (!value) {
      reading.fault = CoordinateFault::Io;
      return reading;
    }
    *number = *value;
  }

  SortCountryLines(file);
  Word n = 0;
  do {
    const std::string line = TakeFirst();
    // Tested before indexing: with 50 entries filled, n is 50 and countries[50] would lie outside
    // the array.
    if (n == kMaxMapCountries) {
      reading.fault = CoordinateFault::X;
    } else {
      reading.fault = ReadCountryLine(line, table.countries[n]);
      ++n;
    }
  } while (reading.fault == CoordinateFault::None && !SortedListEmpty());
  // After a fault the unread lines are still in the list and would turn up among the next texts
  // sorted there.
  DropSortedTexts();
  // Set last, so a cleared table keeps count 0 after a fault even though some entries are already
  // filled.
  if (reading.fault == CoordinateFault::None) table.count = n;
  return reading;
}

}  // namespace velta
