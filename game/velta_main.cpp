#include "game/velta_main.h"

#include "driver/driver.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/errors.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "platform/host.h"

namespace velta {

namespace {

void StartModules() {
  InitGraphicsLayer();
  InitPaintErrors();
  InitAdapterDriver();
  InitKeyboard();
  InitMouseDriver();
  InitMousePointer();
  InitCoordinates();
}

}  // namespace

void VeltaMain() {
  StartModules();
  GraphMode();
}

platform::ProgramSpec VeltaProgram() {
  return {"velta", [](platform::Host& host) { driver::Driver::InstallResident(host); }, VeltaMain};
}

}  // namespace velta
