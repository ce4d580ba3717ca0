// The editor's reading of a facts file on any bytes, and its writing of
// what it read: the reading never stores past the table and gives every
// record back; what it loaded, written as the editor writes it, reads back
// and writes again to the same bytes; and the game loads that file
// whenever its marker begins with "*" and it holds a country.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lib/data/countrytable.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/textfile.h"
#include "tests/fuzz/fuzz_directory.h"

namespace velta::platform {
// The editor takes its records without a test: a heap this large never
// overflows on a file the reading can store.
[[noreturn]] void RunError(int) { __builtin_trap(); }
}  // namespace velta::platform

namespace {

using namespace velta;

using fuzz::Check;

std::string Contents(const std::string& name) {
  std::ifstream in(fuzz::FuzzDirectory() + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckTable(const CountryTable& table, const platform::Heap& heap) {
  Check(table.countryCount <= kMaxCountries);
  Check(heap.Used() == table.countryCount * kEditorCountryRecordSize);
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
      Check(!gap && !f.withdrawn);
      Check(f.label.size() <= kEditorLabelLength && f.picture.size() <= kPictureNameLength &&
            f.line1.size() <= kFactLineLength && f.line2.size() <= kFactLineLength);
    }
  }
}

struct Reading {
  FactsReadResult result;
  CountryTable table;
  std::string title, marker;
};

// Reads `name` as the editor (or the game) reads it.
void Read(platform::Dos& dos, platform::Heap& heap, const std::string& name, const FactsReading& how, Reading& r) {
  r.table.recordSize = how.labelLength == kEditorLabelLength ? kEditorCountryRecordSize : kCountryRecordSize;
  platform::TextFile header(dos);
  header.Assign(name);
  header.Reset();
  r.title = header.ReadLine(kHeaderLineLength);
  r.marker = header.ReadLine(kHeaderLineLength);
  header.Close();
  header.IOResult();
  platform::TextFile file(dos);
  file.Assign(name);
  file.Reset();
  if (const int code = file.IOResult(); code != 0) {
    std::fprintf(stderr, "fuzz_editor_facts: %s does not open: DOS error %d\n", name.c_str(), code);
    std::abort();
  }
  r.result = ReadFactsInto(file, r.table, heap, how);
  file.Close();
  file.IOResult();
}

// Writes the table as the editor saves it, after the two header lines.
void Write(platform::Dos& dos, const Reading& r, const std::string& name) {
  platform::TextFile file(dos);
  file.Assign(name);
  file.Rewrite();
  file.WriteLine(r.title);
  file.WriteLine(r.marker);
  WriteCountries(file, r.table);
  file.Close();
  Check(file.IOResult() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(fuzz::FuzzDirectory() + "/F.FAK", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::Dos dos(fuzz::FuzzDirectory());
  platform::Heap heap(16u * 1024 * 1024);
  Reading first;
  Read(dos, heap, "F.FAK", kEditorReading, first);
  if (first.result.outcome != FactsOutcome::Loaded) Check(first.table.countryCount == 0);
  if (first.result.outcome == FactsOutcome::TableFull)
    Check(first.result.country > kMaxCountries || first.result.fact > kFactSlots);
  CheckTable(first.table, heap);
  if (first.result.outcome == FactsOutcome::Loaded) {
    Write(dos, first, "S.FAK");
    Reading second;
    Read(dos, heap, "S.FAK", kEditorReading, second);
    Check(second.result.outcome == FactsOutcome::Loaded && second.table.countryCount == first.table.countryCount);
    Write(dos, second, "T.FAK");
    Check(Contents("S.FAK") == Contents("T.FAK"));
    ReleaseCountries(second.table, heap);

    platform::Heap gameHeap(16u * 1024 * 1024);
    Reading game;
    Read(dos, gameHeap, "S.FAK", kGameReading, game);
    if (!first.marker.empty() && first.marker.front() == '*' && first.table.countryCount > 0)
      Check(game.result.outcome == FactsOutcome::Loaded && game.table.countryCount == first.table.countryCount);
    ReleaseCountries(game.table, gameHeap);
    Check(gameHeap.Used() == 0);
  }
  ReleaseCountries(first.table, heap);
  Check(heap.Used() == 0);
  return 0;
}
