#include "lib/data/countrytable.h"

#include <limits>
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
  FactsReader(platform::TextFile& file, CountryTable& table, platform::Heap& heap)
      : file_(file), table_(table), heap_(heap) {}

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
    if (marker.empty() || marker.front() != '*') {
      result_.outcome = FactsOutcome::Refused;
      result_.refusal = std::move(marker);
      return false;
    }
    do {
      if (!ReadCountry()) return false;
    } while (!file_.Eof());
    return true;
  }

  bool ReadCountry() {
    ++country_;
    fact_ = 0;
    if (heap_.MaxAvail() < kCountryRecordSize) return Fail(FactsOutcome::NoMemory);
    if (country_ > kMaxCountries) return Fail(FactsOutcome::TableFull);
    heap_.Allocate(kCountryRecordSize);
    auto& country = table_.entries[country_ - 1];
    country = std::make_unique<CountryRecord>();
    std::string separator;
    if (!Line(kCountryNameLength, country->name) || !Line(kHeaderLineLength, separator)) return false;
    while (separator != kCountryEnd) {
      ++fact_;
      FactRecord fact;
      if (!ReadFact(fact, separator)) return false;
      if (fact.price < 0) {
        --fact_;  // dropped: the next fact takes its slot
      } else if (fact_ > kFactSlots) {
        return Fail(FactsOutcome::TableFull);
      } else {
        country->facts[fact_ - 1] = std::move(fact);
      }
      if (file_.Eof()) break;
    }
    return true;
  }

  // Reads the lines of one fact after its separator line, and the next
  // separator line, which for a one-line fact is its line 2.
  bool ReadFact(FactRecord& fact, std::string& separator) {
    if (!Line(kFactLabelLength, fact.label) || !Price(fact.price) || !Line(kPictureNameLength, fact.picture) ||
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
  Word country_ = 0;
  Word fact_ = 0;
  FactsReadResult result_;
};

}  // namespace

FactsReadResult ReadFactsInto(platform::TextFile& file, CountryTable& table, platform::Heap& heap) {
  return FactsReader(file, table, heap).Read();
}

void ReleaseCountries(CountryTable& table, platform::Heap& heap) {
  for (auto& entry : table.entries) {
    if (!entry) continue;
    entry.reset();
    heap.Release(kCountryRecordSize);
  }
  table.countryCount = 0;
  table.countriesInPlay = 0;
}

}  // namespace velta
