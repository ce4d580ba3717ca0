// The facts file in the editor: its loading into the editor's table, which
// keeps labels of up to 56 characters, hidden facts (negative prices) in
// their slots, and a file whose marker line does not begin with "*"; and
// its saving in the format the game reads.
#pragma once
#include <string_view>
#include <vector>

#include "lib/data/countrytable.h"

namespace velta {

// Start-up of the editor's facts module: no table, no fact picture.
void InitEditorFacts();
// All 50 entries none, no country.
void InitEditorTable(CountryTable& table);

// Reads DataDrive + baseName + ".FAK" into the table; true on success. A
// failure has been shown with the data file warning and leaves the table
// empty.
bool LoadEditorFacts(CountryTable& table, std::string_view baseName);

// Writes the table under DataDrive + baseName + ".FAK": the two header
// lines copied from the file on the disk, then the countries. The facts
// file is held open and locked for the whole save (another program's save
// of it waits, or this one is refused with 32); the new contents go to a
// ".BAK" file made afresh beside it (beside a link's target, which is what
// is saved), which then takes the place of the ".FAK" file in one step,
// with its permissions, so that the ".FAK" file is at every moment the old
// one or the new one, whole. False when the ".BAK" file cannot be made
// (nothing shown), or when the facts file cannot be opened or locked, or
// after a read or write error (shown with the data file warning); the
// ".FAK" file is then as it was. A folder that cannot be flushed after the
// replacement only gets a note on standard error: the facts are saved.
bool SaveEditorFacts(const CountryTable& table, std::string_view baseName);

// Whether the table holds other countries or facts than `before` (the
// draw and sale flags aside): whether saving it would change the file.
bool CountriesDiffer(const CountryTable& table, const std::vector<CountryRecord>& before);
// The countries of the table, copied.
std::vector<CountryRecord> CopyCountries(const CountryTable& table);

// Releases every record; no country.
void FreeEditorTable(CountryTable& table);

}  // namespace velta
