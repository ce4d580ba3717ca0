/*
 * Reads the chosen task's coordinate file into a country table and reports failures to the player.
 * ReadCoordinateFile opens the wait window, leaves the parsing to ReadCountryTable and turns its
 * fault into a warning. The flag in the shared reading state records whether the window is open,
 * so CloseWaitWindow can be called on any outcome.
 */
#include "game/image/coordinate_file.h"

#include <string>

#include "game/image/mapset_choice.h"
#include "lib/data/datadrive.h"
#include "lib/data/messages.h"
#include "lib/graphics/coords.h"
#include "lib/lists/dialogs.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/doserrors.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;

namespace {

struct CoordinateFileState {
  bool waitWindowOpen = false;
};

CoordinateFileState reading;

void OpenWaitWindow() {
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  bool ok = false;
  MessageWindow(ScreenX(0), ScreenY(0), "Жди"_cp866, ok);
  ResetWindowAnchor();
  // If the window could not be opened the flag stays false, and CloseWaitWindow then leaves the
  // other windows alone.
  reading.waitWindowOpen = ok;
}

void ShowIoWarning(int ioResult) {
  ShowWarning(std::string("Ошибка в "_cp866) + ChosenTask() + ".KOR: " + DosErrorText(ioResult));
}

}  // namespace

void InitCoordinateFile() { reading = CoordinateFileState{}; }

bool ReadCoordinateFile(MapCountryTable& table) {
  platform::TextFile file(platform::TheHost().dos);
  if (int error = OpenDataFile(file, ChosenTask(), ".KOR")) {
    ShowIoWarning(error);
    return false;
  }
  // Cleared only after the file has opened, so a failed opening leaves the previous table intact.
  ClearCountryTable(table);
  SetHelpText("");
  OpenWaitWindow();
  const CoordinateReading read = ReadCountryTable(file, table);
  file.Close();
  const int closeError = file.IOResult();
  if (read.fault != CoordinateFault::None || closeError != 0) CloseWaitWindow();
  switch (read.fault) {
    case CoordinateFault::None:
      // A failure on closing is only warned about: the table is complete and the result is still
      // true, but the wait window is already closed.
      if (closeError != 0) ShowIoWarning(closeError);
      return true;
    case CoordinateFault::Io:
      ShowIoWarning(read.ioResult);
      break;
    case CoordinateFault::X:
      ShowWarning("Ошибка в кооpдинатном файле, (x)"_cp866);
      break;
    case CoordinateFault::Y:
      ShowWarning("Ошибка в кооpдинатном файле, (y)"_cp866);
      break;
  }
  return false;
}

void CloseWaitWindow() {
  if (!reading.waitWindowOpen) return;
  reading.waitWindowOpen = false;
  // CloseWindow is given no window, so the wait window must be the current one when this runs.
  CloseWindow();
}

}  // namespace velta
