/*
 * Loads the facts file into a country table, saves the table back, and tells whether it has
 * changed since loading. A save writes a second file that then replaces the first, and it needs
 * the old file still on disk because the header lines are copied from it. CopyCountries is meant
 * to be taken right after a load, as its result is what CountriesDiffer compares the edited table
 * with.
 */
#include "editor/facts.h"

#include <string>

#include "editor/state.h"
#include "lib/data/factsfile.h"
#include "lib/data/messages.h"
#include "platform/host.h"
#include "platform/textfile.h"

namespace velta {

namespace {

// What a save has reached, for the report of an I/O error.
struct SaveProgress {
  // Both stay 0 while the files are opened and the header is copied, so an error there is reported
  // under country 0, fact 0.
  Word country = 0;
  Word fact = 0;
};

// Closes both files of a failed save and shows the error.
bool SaveFailed(platform::TextFile& source, platform::TextFile& target, const SaveProgress& at, int code) {
  // The results of the two closes are read and dropped, so the code passed in is the one shown.
  source.Close();
  source.IOResult();
  target.Close();
  target.IOResult();
  ShowWarning(DataFileErrorText(at.country, at.fact, code));
  return false;
}

}  // namespace

void InitEditorFacts() {
  EditorState& e = Editor();
  e.factPictureShownFor = -1;
  e.factPicture = FactPicture{};
  InitEditorTable(e.table);
}

void InitEditorTable(CountryTable& table) {
  table = CountryTable{};
  // Set after the reset, which would otherwise wipe it.
  table.recordSize = kEditorCountryRecordSize;
}

bool LoadEditorFacts(CountryTable& table, std::string_view baseName) {
  // The old records go first, so a failed load cannot leave countries of the previous file behind.
  FreeEditorTable(table);
  const FactsReadResult result = ReadFactsFile(table, baseName, kEditorReading);
  ReportFactsReading(result);
  return result.outcome == FactsOutcome::Loaded;
}

bool SaveEditorFacts(const CountryTable& table, std::string_view baseName) {
  // A longer name is cut to 8 characters; a shorter or empty one passes unchanged.
  baseName = baseName.substr(0, 8);
  platform::Host& host = platform::TheHost();
  const std::string base = DataDrive() + std::string(baseName);
  platform::TextFile target(host.dos);
  target.Assign(base + ".BAK");
  target.Rewrite();
  // The source is not open yet, so this failure returns directly instead of through SaveFailed.
  if (target.IOResult() != 0) return false;

  platform::TextFile source(host.dos);
  SaveProgress at;
  source.Assign(base + ".FAK");
  source.Reset();
  if (const int code = source.IOResult(); code != 0) return SaveFailed(source, target, at, code);
  // The header comes from the file on the disk as it is now.
  for (int line = 0; line < 2; ++line) {
    const std::string header = source.ReadLine(kHeaderLineLength);
    if (const int code = source.IOResult(); code != 0) return SaveFailed(source, target, at, code);
    target.WriteLine(header);
    if (const int code = target.IOResult(); code != 0) return SaveFailed(source, target, at, code);
  }
  WriteCountries(target, table);
  // From here on an error is reported under the table's country count, with fact 0.
  at.country = table.countryCount;
  if (const int code = target.IOResult(); code != 0) return SaveFailed(source, target, at, code);
  source.Close();
  source.IOResult();
  // The contents reach the ".BAK" file when it is closed.
  target.Close();
  if (const int code = target.IOResult(); code != 0) return SaveFailed(source, target, at, code);
  // Both files are closed by now, so a failure only needs its warning.
  if (const int code = host.dos.Replace(base + ".BAK", base + ".FAK"); code != 0) {
    ShowWarning(DataFileErrorText(at.country, at.fact, code));
    return false;
  }
  return true;
}

bool CountriesDiffer(const CountryTable& table, const std::vector<CountryRecord>& before) {
  // Unequal counts end the comparison here, which also keeps the index into `before` within range
  // below.
  if (table.countryCount != before.size()) return true;
  auto sameFact = [](const FactRecord& a, const FactRecord& b) {
    if (a.present != b.present) return false;
    if (!a.present) return true;
    return a.label == b.label && a.price == b.price && a.picture == b.picture && a.line1 == b.line1 &&
           HasTwoLines(a) == HasTwoLines(b) && (!HasTwoLines(a) || a.line2 == b.line2);
  };
  // Countries are compared by position, so the same countries in another order count as a change.
  for (Word c = 1; c <= table.countryCount; ++c) {
    const CountryRecord& now = *table.entries[c - 1];
    const CountryRecord& then = before[c - 1];
    if (now.name != then.name) return true;
    for (Word k = 0; k < kFactSlots; ++k)
      if (!sameFact(now.facts[k], then.facts[k])) return true;
  }
  return false;
}

std::vector<CountryRecord> CopyCountries(const CountryTable& table) {
  std::vector<CountryRecord> copy;
  for (Word c = 1; c <= table.countryCount; ++c) copy.push_back(*table.entries[c - 1]);
  return copy;
}

void FreeEditorTable(CountryTable& table) { ReleaseCountries(table, platform::TheHost().heap); }

}  // namespace velta
