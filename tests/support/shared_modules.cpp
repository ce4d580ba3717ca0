// The start-up of every shared module for a GraphicsHost: apart from the
// graphics host itself, so that a test of the graphics layer links nothing
// above it.
#include "lib/data/startup.h"
#include "lib/graphics/paint.h"
#include "tests/support/graphics_host.h"

namespace velta::testing {

void GraphicsHost::StartWindows() {
  StartSharedModules();
  GraphMode();
}

}  // namespace velta::testing
