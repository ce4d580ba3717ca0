// Loading a facts file into the game's country table, with the reports to
// the player: the file's own refusal line in a note, a lack of memory or a
// data file error in a warning. The heading picture of the file is looked
// for at the same time.
#pragma once
#include <string>
#include <string_view>

#include "lib/data/countrytable.h"
#include "platform/types.h"

namespace velta {

// Start-up of the module: the table empty, no heading picture.
void InitCountryTable();

// The table that the data game plays with.
CountryTable& TheCountryTable();

// Reads DataDrive + baseName (at most 8 characters) + ".FAK" into the table.
// True on success; on failure the table is empty and the reason has been
// shown to the player. Whatever the table held before is released first.
bool LoadFactsFile(CountryTable& table, std::string_view baseName);

// Opens DataDrive + baseName (at most 8 characters) + ".FAK" and reads it
// into the table the way `reading` says, without showing anything; a file
// that cannot be opened is a ReadError with its DOS code.
FactsReadResult ReadFactsFile(CountryTable& table, std::string_view baseName, const FactsReading& reading);

// Releases every record of the table; both counts become 0.
void FreeCountryTable(CountryTable& table);

// Whether DataDrive + PicturePrefix + the base name + ".PCX" could be opened
// when the last facts file was loaded, and that name.
bool HeadingPictureExists();
const std::string& HeadingPicturePath();

// Shows the player why a reading failed: the file's refusal line in a note,
// a lack of memory or a data file error (a 51st country, a 17th fact, or a
// fact beyond the rows of the screens as DOS error 13) in a warning. Nothing for a loaded file.
void ReportFactsReading(const FactsReadResult& result);

// The warning for a data file error: "Ошибка в файле данных ," with the
// country and the fact number, each right-aligned in 4 characters, then
// " :" and the DOS error text of `code`.
std::string DataFileErrorText(Word country, Word fact, int code);

}  // namespace velta
