#include "editor/facts.h"

#include <ostream>
#include <string>

#include "editor/state.h"
#include "lib/data/factsfile.h"
#include "lib/data/messages.h"
#include "platform/dos.h"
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
  baseName = baseName.substr(0, 8);
  platform::Host& host = platform::TheHost();
  platform::Dos& dos = host.dos;
  const std::string base = DataDrive() + std::string(baseName);
  const std::string factsName = base + ".FAK";
  const std::string backupName = base + ".BAK";
  SaveProgress at;
  // The facts file is held open and locked for the whole save: a save of
  // it by another program waits for this one or is refused (32), and the
  // header is read from the very file that is replaced.
  if (const int code = dos.OpenForReplace(factsName); code != 0) {
    ShowWarning(DataFileErrorText(at.country, at.fact, code));
    return false;
  }
  struct Held {
    platform::Dos& dos;
    const std::string& name;
    ~Held() { dos.EndReplace(name); }
  } held{dos, factsName};
  // The ".BAK" file is made afresh for this save and written through its
  // own handle: whatever else stands under its name is never followed.
  if (dos.CreateReplacement(backupName, factsName) != 0) return false;
  platform::TextFile target(dos);
  target.Assign(backupName);
  target.Rewrite();
  if (target.IOResult() != 0) return false;

  platform::TextFile source(dos);
  source.Assign(factsName);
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
  at.country = table.countryCount;
  if (const int code = target.IOResult(); code != 0) return SaveFailed(source, target, at, code);
  source.Close();
  source.IOResult();
  // The contents reach the ".BAK" file when it is closed.
  target.Close();
  if (const int code = target.IOResult(); code != 0) return SaveFailed(source, target, at, code);
  bool folderFlushed = true;
  if (const int code = dos.Replace(backupName, factsName, &folderFlushed); code != 0) {
    ShowWarning(DataFileErrorText(at.country, at.fact, code));
    return false;
  }
  // The new file has taken the old one's place: the facts are saved. Only
  // the disk has not confirmed the folder's new entry.
  if (!folderFlushed) {
    *host.err << "veltaed: " << factsName
              << " is saved, but its folder could not be flushed to the disk: after a power failure the old file "
                 "may be back\n";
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
