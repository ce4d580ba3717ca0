/*
 * Brings a facts file into a country table and tells the player when that fails. LoadFactsFile is
 * the full path: it cuts the name, looks for the heading picture, releases the old records, reads
 * through ReadFactsFile and passes the result to ReportFactsReading. ReadFactsFile alone shows
 * nothing, so a caller can report in its own time. The game's table and the findings about the
 * heading picture share one module-wide state, which InitCountryTable resets.
 */
#include "lib/data/factsfile.h"

#include <string>

#include "lib/data/messages.h"
#include "lib/windows/doserrors.h"
#include "lib/windows/textutil.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/textfile.h"

namespace velta {

using namespace velta::literals;

namespace {

// DOS "invalid data": the text shown when a file holds more countries or
// facts than the table, or a country more facts than its rows.
constexpr int kInvalidData = 13;

struct FactsFileState {
  CountryTable table;
  bool headingPictureExists = false;
  std::string headingPicturePath;
};

FactsFileState state;

// Opens the picture only to learn whether it is there. When it is not, the path of an earlier
// picture stays in place, so the path means something only while headingPictureExists is true.
void FindHeadingPicture(std::string_view baseName) {
  const std::string path = DataDrive() + PicturePrefix() + std::string(baseName) + ".PCX";
  platform::TextFile picture(platform::TheHost().dos);
  picture.Assign(path);
  picture.Reset();
  state.headingPictureExists = picture.IOResult() == 0;
  if (!state.headingPictureExists) return;
  state.headingPicturePath = path;
  picture.Close();
  picture.IOResult();
}

}  // namespace

void ReportFactsReading(const FactsReadResult& result) {
  switch (result.outcome) {
    case FactsOutcome::Loaded:
      break;
    case FactsOutcome::Refused:
      ShowNote(result.refusal);
      break;
    case FactsOutcome::NoMemory:
      ShowWarning("Для этого действия не хватает памяти"_cp866);
      break;
    case FactsOutcome::ReadError:
      ShowWarning(DataFileErrorText(result.country, result.fact, result.errorCode));
      break;
    case FactsOutcome::TableFull:
    case FactsOutcome::TooManyRows:
      ShowWarning(DataFileErrorText(result.country, result.fact, kInvalidData));
      break;
  }
}

void InitCountryTable() { state = FactsFileState{}; }

CountryTable& TheCountryTable() { return state.table; }

FactsReadResult ReadFactsFile(CountryTable& table, std::string_view baseName, const FactsReading& reading) {
  platform::Host& host = platform::TheHost();
  platform::TextFile file(host.dos);
  // Cut here as well, for callers that don't come through LoadFactsFile: "COUNTRIES" opens
  // COUNTRIE.FAK.
  file.Assign(DataDrive() + std::string(baseName.substr(0, 8)) + ".FAK");
  file.Reset();
  // Returns before ReadFactsInto, so a file that cannot be opened leaves the table as the caller
  // passed it.
  if (const int code = file.IOResult(); code != 0) return {.outcome = FactsOutcome::ReadError, .errorCode = code};
  const FactsReadResult result = ReadFactsInto(file, table, host.heap, reading);
  file.Close();
  file.IOResult();
  return result;
}

bool LoadFactsFile(CountryTable& table, std::string_view baseName) {
  baseName = baseName.substr(0, 8);
  FindHeadingPicture(baseName);
  // Released before the file is opened, so the old countries are gone even when the new file is
  // missing.
  FreeCountryTable(table);
  const FactsReadResult result = ReadFactsFile(table, baseName, kGameReading);
  // After a failure the records are released already, so that the box
  // finds the memory they held.
  ReportFactsReading(result);
  return result.outcome == FactsOutcome::Loaded;
}

void FreeCountryTable(CountryTable& table) { ReleaseCountries(table, platform::TheHost().heap); }

bool HeadingPictureExists() { return state.headingPictureExists; }
const std::string& HeadingPicturePath() { return state.headingPicturePath; }

std::string DataFileErrorText(Word country, Word fact, int code) {
  return std::string("Ошибка в файле данных ,"_cp866) + JustifyRight(std::to_string(country), 4) + " " +
         JustifyRight(std::to_string(fact), 4) + " :" + DosErrorText(code);
}

}  // namespace velta
