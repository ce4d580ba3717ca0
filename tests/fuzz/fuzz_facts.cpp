// ReadFactsInto on any bytes, once with a large heap and once with a heap of
// a few country records: the reading never stores past the table, a failed
// reading leaves the table empty, and every record goes back to the heap.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lib/data/countrytable.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/textfile.h"
#include "tests/fuzz/fuzz_directory.h"

namespace velta::platform {
// The heap overflows only where the reading did not test it first.
[[noreturn]] void RunError(int) { __builtin_trap(); }
}  // namespace velta::platform

namespace {

using namespace velta;

using fuzz::Check;

void CheckTable(const CountryTable& table, const platform::Heap& heap) {
  Check(table.countryCount <= kMaxCountries && table.countriesInPlay == table.countryCount);
  Check(heap.Used() == table.countryCount * kCountryRecordSize);
  for (Word n = 1; n <= kMaxCountries; ++n) {
    const CountryRecord* c = table.entries[n - 1].get();
    Check((c != nullptr) == (n <= table.countryCount));
    if (!c) continue;
    Check(c->name.size() <= kCountryNameLength && !c->used);
    bool gap = false;
    for (const FactRecord& f : c->facts) {
      if (!f.present) {
        gap = true;
        continue;
      }
      Check(!gap && f.price >= 0 && !f.withdrawn);
      Check(f.label.size() <= kFactLabelLength && f.picture.size() <= kPictureNameLength &&
            f.line1.size() <= kFactLineLength && f.line2.size() <= kFactLineLength);
    }
  }
}

void ReadWith(platform::Dos& dos, std::size_t capacity) {
  platform::Heap heap(capacity);
  CountryTable table;
  platform::TextFile file(dos);
  file.Assign("F.FAK");
  file.Reset();
  if (const int code = file.IOResult(); code != 0) {
    std::fprintf(stderr, "fuzz_facts: the input file does not open: DOS error %d\n", code);
    std::abort();
  }
  const FactsReadResult result = ReadFactsInto(file, table, heap);
  file.Close();
  if (result.outcome != FactsOutcome::Loaded) Check(table.countryCount == 0);
  if (result.outcome == FactsOutcome::TableFull) Check(result.country > kMaxCountries || result.fact > kFactSlots);
  CheckTable(table, heap);
  ReleaseCountries(table, heap);
  Check(heap.Used() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(fuzz::FuzzDirectory() + "/F.FAK", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::Dos dos(fuzz::FuzzDirectory());
  ReadWith(dos, 16u * 1024 * 1024);
  ReadWith(dos, (size % 5) * kCountryRecordSize + size % 97);
  return 0;
}
