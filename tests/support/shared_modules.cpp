// The start-ups above the graphics layer for a GraphicsHost: apart from the
// graphics host itself, so that a test of the graphics layer links nothing
// above it.
#include "lib/data/startup.h"
#include "lib/graphics/coords.h"
#include "lib/windows/frames.h"
#include "lib/windows/rect.h"
#include "lib/windows/stack.h"
#include "lib/windows/textutil.h"
#include "lib/graphics/paint.h"
#include "tests/support/graphics_host.h"

namespace velta::testing {

void GraphicsHost::StartWindows() {
  StartSharedModules();
  GraphMode();
}

void GraphicsHost::StartWindowLayer() {
  StartGraphics();
  InitRectangles();
  InitWindowVars();
  InitTextUtilities();
  InitWindowManager();
  SetColorIndex(ScreenColor());
  ClearViewPort();
}

}  // namespace velta::testing
