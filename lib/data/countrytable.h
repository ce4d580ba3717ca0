// The country table of a loaded facts file, and the reading of a facts file
// into it. This part tells no one anything: it reports what it found to its
// caller, so that it runs without the window layer (the loader in
// factsfile.h shows the reports).
//
// A facts file is code page 866 text: a title line, a marker line that
// begins with "*", then one block per country: its name, and for each fact a
// separator line (anything but "**"), label, price, picture ("<>" for a text
// fact), text line 1 and, when the next line does not begin with "*", text
// line 2. The line "**" ends a country, and so does the end of the file.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/types.h"

namespace velta {

namespace platform {
class Heap;
class TextFile;
}  // namespace platform

inline constexpr Word kMaxCountries = 50;
inline constexpr Word kFactSlots = 16;
// The rows that the facts of one country may take on the screens of the
// game and the editor: the buy window lists 16 rows above its separator
// line and "Угадай", and the facts window shows 16 lines of values.
inline constexpr Word kFactRows = 16;

// What the records keep of each line; the rest of a longer line is dropped.
inline constexpr std::size_t kHeaderLineLength = 80;  // title, marker, separator lines
inline constexpr std::size_t kCountryNameLength = 25;
inline constexpr std::size_t kFactLabelLength = 20;
inline constexpr std::size_t kPictureNameLength = 8;
inline constexpr std::size_t kFactLineLength = 56;
// The editor keeps labels whole: as long as a text line.
inline constexpr std::size_t kEditorLabelLength = 56;

struct FactRecord {
  std::string label;
  Int16 price = 0;          // roubles of play money
  bool withdrawn = false;   // off sale in the current turn (bought or refused)
  bool present = false;     // the slot holds a fact
  std::string picture;      // "<>" or the base name of the picture (name + ".PCX")
  std::string line1;
  // The second text line, or for a one-line fact the separator line that
  // followed line 1 (beginning with "*").
  std::string line2;
};

// Whether the fact has a second text line.
inline bool HasTwoLines(const FactRecord& fact) { return fact.line2.empty() || fact.line2.front() != '*'; }

struct CountryRecord {
  std::string name;
  bool used = false;  // drawn in the current pass through the table
  // Slot k (1 … 16) is facts[k − 1]; the present facts fill the first slots
  // in file order.
  std::array<FactRecord, kFactSlots> facts;
};

// The first fact of the country whose entry or value does not fit in
// kFactRows rows, 0 when all fit. Every present fact that the game keeps
// (a price of 0 or more) takes a row, and one more for a second line; an
// empty second line of the last of them shows nothing and needs no row.
Word FirstFactBeyondRows(const CountryRecord& country);

// Heap bytes of one country record: name 26, used 1, 16 facts of 148.
inline constexpr std::size_t kCountryRecordSize = 26 + 1 + kFactSlots * (21 + 2 + 1 + 1 + 9 + 57 + 57);
// The editor's record, whose labels take 57 bytes: 16 facts of 184.
inline constexpr std::size_t kEditorCountryRecordSize = 26 + 1 + kFactSlots * (57 + 2 + 1 + 1 + 9 + 57 + 57);

struct CountryTable {
  // Entry n (1 … 50) is entries[n − 1]; entries 1 … countryCount hold the
  // countries in file order, the others none.
  std::array<std::unique_ptr<CountryRecord>, kMaxCountries> entries;
  Word countryCount = 0;
  Word countriesInPlay = 0;  // the countries the game draws from: all of them
  std::size_t recordSize = kCountryRecordSize;  // heap bytes of each record
};

// What the game's and the editor's readings of a facts file take
// differently.
struct FactsReading {
  std::size_t labelLength = kFactLabelLength;
  // A marker line that does not begin with "*" refuses the file.
  bool markerRequired = true;
  // A fact with a negative price is dropped and its slot taken by the next
  // fact; otherwise it keeps its slot like any other.
  bool dropNegativePrices = true;
  // Before each country the largest free block must hold a record;
  // otherwise a record is taken without a test (a full heap is then the
  // run-time error of a heap overflow).
  bool testMemory = true;
  // A file that ends right after its two header lines holds no country;
  // otherwise it is refused at the name of country 1.
  bool acceptNoCountry = false;
};

inline constexpr FactsReading kGameReading{};
inline constexpr FactsReading kEditorReading{.labelLength = kEditorLabelLength,
                                             .markerRequired = false,
                                             .dropNegativePrices = false,
                                             .testMemory = false,
                                             .acceptNoCountry = true};

enum class FactsOutcome {
  Loaded,
  Refused,       // the marker line does not begin with "*"
  NoMemory,      // the heap has no room for the next country record
  ReadError,     // an I/O error code of the run-time library or DOS
  TableFull,     // a 51st country, or a 17th fact of a country
  TooManyRows,   // a fact that does not fit in the rows of the screens
};

struct FactsReadResult {
  FactsOutcome outcome = FactsOutcome::Loaded;
  std::string refusal;  // Refused: the marker line as read
  int errorCode = 0;    // ReadError: the code
  // ReadError, TableFull and TooManyRows: the country and fact being read
  // (0 before the first country, and before the first fact of a country).
  Word country = 0;
  Word fact = 0;
};

// Reads a facts file from its start into `table`, whose records (of the
// table's recordSize) are counted on `heap`, as `reading` says: for the game
// the largest free block must hold a record before each country, and a fact
// with a negative price is dropped and its slot taken by the next fact.
// Nothing is stored past 50 countries or 16 facts of a country (TableFull),
// and a country whose facts need more than kFactRows rows is not kept
// (TooManyRows, at the first fact that does not fit).
// Whatever the table held before is released first. On every outcome but
// Loaded the table is left empty. Pre: `file` is open for reading; it is
// left open.
FactsReadResult ReadFactsInto(platform::TextFile& file, CountryTable& table, platform::Heap& heap,
                              const FactsReading& reading = kGameReading);

// Releases every record of the table back to `heap`; both counts become 0.
void ReleaseCountries(CountryTable& table, platform::Heap& heap);

// Writes the countries of the table as a facts file writes them after its
// header: for each country its name, then for each present fact a line
// "*", the label, the price as a signed decimal number, the picture, line 1
// and, when the fact has a second line that is not empty, line 2; after the
// facts of a country a line "**". Lines end with CR LF.
void WriteCountries(platform::TextFile& file, const CountryTable& table);

}  // namespace velta
