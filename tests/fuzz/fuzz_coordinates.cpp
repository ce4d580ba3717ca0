// The coordinate file reader on any bytes: what it reads fits the country
// table, the sorted text list is left empty, and clearing the table gives
// every point back to the heap.
#include <cstddef>
#include <cstdint>

#include "game/image/coordinate_reader.h"
#include "lib/data/sortedlist.h"
#include "tests/fuzz/fuzz_files.h"

using namespace velta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MapCountryTable table;
  fuzz::WriteInput("FUZZ.KOR", data, size);
  platform::TextFile file = fuzz::OpenForReading("FUZZ.KOR");
  auto& heap = fuzz::FuzzHost().heap;
  const std::size_t before = heap.Used();
  ClearCountryTable(table);
  const CoordinateReading read = ReadCountryTable(file, table);
  if (!SortedListEmpty() || SortKeyStart() != 1) __builtin_trap();
  if ((read.fault == CoordinateFault::Io) != (read.ioResult != 0)) __builtin_trap();
  if (read.fault == CoordinateFault::None) {
    if (table.count < 1 || table.count > kMaxMapCountries) __builtin_trap();
    for (int n = 0; n < table.count; ++n) {
      const MapCountry& c = table.countries[n];
      if (c.name.size() > 25 || c.asked || (!c.fillMark && !c.dotMark)) __builtin_trap();
      for (const MapPoint* p = &c.points; p; p = p->next.get())
        if (p->x < -99 || p->x > 999 || p->y < -99 || p->y > 999) __builtin_trap();
    }
  } else if (table.count != 0) {
    __builtin_trap();
  }
  ClearCountryTable(table);
  if (heap.Used() != before) __builtin_trap();
  return 0;
}
