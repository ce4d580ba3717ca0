/*
 * Runs the modules' start-up routines in a fixed order, because later ones use state that earlier
 * ones leave behind.
 */
#include "lib/data/startup.h"

#include "lib/data/messages.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/errors.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/lists/selection.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/doserrors.h"
#include "lib/windows/frames.h"
#include "lib/windows/rect.h"
#include "lib/windows/stack.h"
#include "lib/windows/textutil.h"

namespace velta {

void StartLibraryModules() {
  InitGraphicsLayer();
  InitPaintErrors();
  InitAdapterDriver();
  InitKeyboard();
  InitRectangles();
  InitMouseDriver();
  // This copies the flag that InitMouseDriver sets, and InitCoordinates takes its colours from the
  // tables that InitAdapterDriver fills, so neither may move ahead.
  InitMousePointer();
  InitCoordinates();
  InitWindowVars();
  InitTextUtilities();
  InitWindowManager();
  InitCommandBar();
  InitSelectionLists();
  InitDialogs();
  InitDosErrorTexts();
}

void StartSharedModules() {
  StartLibraryModules();
  InitMessageSettings();
}

}  // namespace velta
