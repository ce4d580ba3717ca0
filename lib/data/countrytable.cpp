#include "lib/data/countrytable.h"

#include <limits>
#include <string>
#include <string_view>

#include "platform/heap.h"
#include "platform/textfile.h"

namespace velta {

namespace {

constexpr std::string_view kCountryEnd = "**";

// One pass over an open facts file. Every read is followed by the I/O check;
// the first failure is kept in `result_` and ends the reading.
class FactsReader {
 public:
  FactsReader(platform::TextFile& file, CountryTable& table, platform::Heap& heap, const FactsReading& reading)
      : file_(file), table_(table), heap_(heap), reading_(reading) {}

  FactsReadResult Read() {
    ReleaseCountries(table_, heap_);
    if (ReadAll()) {
      table_.countryCount = country_;
      table_.countriesInPlay = country_;
    } else {
      ReleaseCountries(table_, heap_);
    }
    return result_;
  }

 private:
  bool ReadAll() {
    std::string title, marker;
    if (!Line(kHeaderLineLength, title) || !Line(kHeaderLineLength, marker)) return false;
    if (reading_.markerRequired && (marker.empty() || marker.front() != '*')) {
      result_.outcome = FactsOutcome::Refused;
      result_.refusal = std::move(marker);
      return false;
    }
    if (reading_.acceptNoCountry && file_.Eof()) return true;
    do {
      if (!ReadCountry()) return false;
    } while (!file_.Eof());
    return true;
  }

  bool ReadCountry() {
    ++country_;
    fact_ = 0;
    if (reading_.testMemory && heap_.MaxAvail() < table_.recordSize) return Fail(FactsOutcome::NoMemory);
    if (country_ > kMaxCountries) return Fail(FactsOutcome::TableFull);
    heap_.Allocate(table_.recordSize);
    auto& country = table_.entries[country_ - 1];
    country = std::make_unique<CountryRecord>();
    std::string separator;
    if (!Line(kCountryNameLength, country->name) || !Line(kHeaderLineLength, separator)) return false;
    while (separator != kCountryEnd) {
      ++fact_;
      FactRecord fact;
      if (!ReadFact(fact, separator)) return false;
      if (fact.price < 0 && reading_.dropNegativePrices) {
        --fact_;  // dropped: the next fact takes its slot
      } else if (fact_ > kFactSlots) {
        return Fail(FactsOutcome::TableFull);
      } else {
        country->facts[fact_ - 1] = std::move(fact);
        if (FirstFactBeyondRows(*country) != 0) return Fail(FactsOutcome::TooManyRows);
      }
      if (file_.Eof()) break;
    }
    return true;
  }

  // Reads the lines of one fact after its separator line, and the next
  // separator line, which for a one-line fact is its line 2.
  bool ReadFact(FactRecord& fact, std::string& separator) {
    if (!Line(reading_.labelLength, fact.label) || !Price(fact.price) || !Line(kPictureNameLength, fact.picture) ||
        !Line(kFactLineLength, fact.line1) || !Line(kFactLineLength, fact.line2))
      return false;
    fact.withdrawn = false;
    fact.present = true;
    if (HasTwoLines(fact)) return Line(kHeaderLineLength, separator);
    separator = fact.line2;
    return true;
  }

  // A line of at most `limit` characters; the rest of it is skipped.
  bool Line(std::size_t limit, std::string& text) {
    text = file_.ReadLine(limit);
    return Checked();
  }

  // A signed 16-bit number, then the rest of its line is skipped. A number
  // outside that range is not a price: invalid numeric format.
  bool Price(Int16& price) {
    const LongInt value = file_.ReadInteger();
    if (!Checked()) return false;
    if (value < std::numeric_limits<Int16>::min() || value > std::numeric_limits<Int16>::max()) {
      result_.errorCode = platform::IoError::kInvalidNumber;
      return Fail(FactsOutcome::ReadError);
    }
    price = static_cast<Int16>(value);
    file_.SkipLine();
    return Checked();
  }

  bool Checked() {
    const int code = file_.IOResult();
    if (code == 0) return true;
    result_.errorCode = code;
    return Fail(FactsOutcome::ReadError);
  }

  bool Fail(FactsOutcome outcome) {
    result_.outcome = outcome;
    result_.country = country_;
    result_.fact = fact_;
    return false;
  }

  platform::TextFile& file_;
  CountryTable& table_;
  platform::Heap& heap_;
  const FactsReading& reading_;
  Word country_ = 0;
  Word fact_ = 0;
  FactsReadResult result_;
};

}  // namespace

FactsReadResult ReadFactsInto(platform::TextFile& file, CountryTable& table, platform::Heap& heap,
                              const FactsReading& reading) {
  return FactsReader(file, table, heap, reading).Read();
}

Word FirstFactBeyondRows(const CountryRecord& country) {
  Word rows = 0;  // taken by the facts before
  for (Word k = 1; k <= kFactSlots; ++k) {
    const FactRecord& fact = country.facts[k - 1];
    if (!fact.present || fact.price < 0) continue;
    if (++rows > kFactRows) return k;
    if (HasTwoLines(fact) && ++rows > kFactRows && !fact.line2.empty()) return k;
  }
  return 0;
}

void ReleaseCountries(CountryTable& table, platform::Heap& heap) {
  for (auto& entry : table.entries) {
    if (!entry) continue;
    entry.reset();
    heap.Release(table.recordSize);
  }
  table.countryCount = 0;
  table.countriesInPlay = 0;
}

void WriteCountries(platform::TextFile& file, const CountryTable& table) {
  for (Word c = 1; c <= table.countryCount; ++c) {
    const CountryRecord& country = *table.entries[c - 1];
    file.WriteLine(country.name);
    for (const FactRecord& fact : country.facts) {
      if (!fact.present) continue;
      file.WriteLine("*");
      file.WriteLine(fact.label);
      file.WriteLine(std::to_string(fact.price));
      file.WriteLine(fact.picture);
      file.WriteLine(fact.line1);
      // An empty second line is left out, so that the fact is read back as
      // a one-line fact, not as one whose second line is blank.
      if (HasTwoLines(fact) && !fact.line2.empty()) file.WriteLine(fact.line2);
    }
    file.WriteLine(kCountryEnd);
  }
}

}  // namespace velta
