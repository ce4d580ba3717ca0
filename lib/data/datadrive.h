// Finding the data files: the scan of the data drive for the files of one
// kind, with the one-time switch between the floppy drives A: and B: that
// both data choices of the game share, the list of the files found, and the
// opening of a data file by a base name read from a file; and the list of
// the facts files by their titles that the game and the editor offer.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "lib/data/filenames.h"
#include "lib/lists/scrolling.h"
#include "platform/textfile.h"

namespace velta {

// The one-time switch of the data drive, for a scan of DataDrive + pattern
// ("*.KAR") that has found no file yet. Only while DriveSwitchAllowed, which
// it clears: on a floppy drive A: the data drive becomes "B:" and on B: "A:",
// the scan pattern follows and the scan starts again there; on any drive but
// a fixed disk the scan's end report is cleared, so that a scan loop asks once
// more. On a fixed disk nothing else changes.
void SwitchDataDriveOnce(std::string_view pattern);

// Scans DataDrive + pattern, all attributes. Every entry whose name
// `accepted` takes is opened for reading and, when it opens, counts as found
// and is handed to `read` with its name, then closed. When the scan ends, or
// meets a name it does not take, while nothing has been found, the one-time
// drive switch is made. Returns the number found.
int ScanDataDrive(std::string_view pattern, bool (*accepted)(std::string_view),
                  const std::function<void(platform::TextFile& file, const std::string& name)>& read);

// Empties the sorted text list into a list and its names: each text is a
// title, "│" and a file name; the title becomes a line (AddLine), the file
// name up to its first "." the name. The name is taken after the last "│",
// so that a title holding "│" itself keeps it.
void TakeSortedIntoList(ScrollList& list, NameChain& names);

// The facts files ("*.FAK") of the data drive that `accepted` takes, into
// the list (emptied first) and its names: their titles (each file's first
// line, at most 79 characters) in order, each with its file's base name.
void ListFactsFiles(bool (*accepted)(std::string_view), ScrollList& list, NameChain& names);

// Opens DataDrive + baseName + extension (".KOR") for reading; returns the
// I/O result, 0 when it opened. A base name read from a data file is used
// only when it is a plain DOS base name; any other is a file that is not
// there (2).
int OpenDataFile(platform::TextFile& file, std::string_view baseName, std::string_view extension);

}  // namespace velta
