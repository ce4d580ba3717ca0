/*
 * Collects data files by scanning the data drive and hands their titles on in sorted order. The
 * scan pattern, the current name, the scan error and the data drive are state the functions share.
 * Titles pass through the sorted list, which is then drained into the visible list and its names.
 */
#include "lib/data/datadrive.h"

#include "lib/data/messages.h"
#include "lib/data/sortedlist.h"
#include "lib/windows/swap.h"
#include "lib/windows/textutil.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;

void SwitchDataDriveOnce(std::string_view pattern) {
  if (!DriveSwitchAllowed()) return;
  // Cleared before the disk is looked at, so a fixed disk uses up the one switch too.
  SetDriveSwitchAllowed(false);
  const std::string directory = platform::TheHost().dos.CurrentDirectory();
  if (CurrentDriveIsFixedDisk()) return;
  const char drive = directory.empty() ? '\0' : directory[0];
  if (drive == 'A' || drive == 'B') {
    SetDataDrive(drive == 'A' ? "B:" : "A:");
    SetScanPattern(DataDrive() + std::string(pattern), platform::DosAttr::kAnyFile);
  }
  ClearScanError();
}

int ScanDataDrive(std::string_view pattern, bool (*accepted)(std::string_view),
                  const std::function<void(platform::TextFile& file, const std::string& name)>& read) {
  int found = 0;
  SetScanPattern(DataDrive() + std::string(pattern), platform::DosAttr::kAnyFile);
  do {
    NextScanEntry();
    if (ScanError() == 0 && accepted(ScanName())) {
      const std::string name = ScanName();
      platform::TextFile file(platform::TheHost().dos);
      file.Assign(DataDrive() + name);
      file.Reset();
      // Goes on to the loop condition: a file that does not open stays uncounted and the next
      // entry is tried.
      if (file.IOResult() != 0) continue;
      ++found;
      read(file, name);
      file.Close();
      file.IOResult();
    } else if (found == 0) {
      // With no match on A:, the switch sets B: and clears the error, so the loop condition holds
      // and the scan runs again there; a second empty end finds the switch used up and stops.
      SwitchDataDriveOnce(pattern);
    }
  } while (ScanError() == 0);
  return found;
}

void TakeSortedIntoList(ScrollList& list, NameChain& names) {
  constexpr std::string_view kBar = "│"_cp866;
  while (!SortedListEmpty()) {
    const std::string text = TakeFirst();
    const std::size_t bar = text.rfind(kBar);
    // Without a bar the whole text becomes the line and the name is empty, so each line still has
    // its name.
    AddLine(list, std::string_view(text).substr(0, bar));
    AppendName(names, bar == std::string::npos ? std::string() : BaseOf(std::string_view(text).substr(bar + 1)));
  }
}

void ListFactsFiles(bool (*accepted)(std::string_view), ScrollList& list, NameChain& names) {
  constexpr std::size_t kTitleLength = 79;
  InitScrollList(list);
  ScanDataDrive("*.FAK", accepted, [](platform::TextFile& file, const std::string& name) {
    const std::string title = file.ReadLine(kTitleLength);
    if (file.IOResult() == 0) InsertSorted(title + std::string("│"_cp866) + name);
  });
  // Names are only appended, so the chain must come in empty for name n to belong to line n.
  TakeSortedIntoList(list, names);
}

int OpenDataFile(platform::TextFile& file, std::string_view baseName, std::string_view extension) {
  if (!platform::IsPlainBaseName(baseName)) return platform::DosError::kFileNotFound;
  file.Assign(DataDrive() + std::string(baseName) + std::string(extension));
  file.Reset();
  return file.IOResult();
}

}  // namespace velta
