#include "tests/support/graphics_host.h"

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/errors.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/data/messages.h"
#include "lib/lists/dialogs.h"
#include "lib/lists/selection.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/doserrors.h"
#include "lib/windows/frames.h"
#include "lib/windows/stack.h"
#include "lib/windows/textutil.h"

namespace velta::testing {

GraphicsHost::GraphicsHost(const HostSetup& setup) {
  platform::Options o;
  o.headless = true;
  o.dataDir = setup.dataDir;
  o.args = setup.args;
  o.adapter = setup.adapter;
  o.mouse = setup.mouse;
  o.heapKB = setup.heapKB;
  host_ = std::make_unique<platform::Host>(o, nullptr, setup.script);
  host_->out = &out_;
  host_->err = &err_;
  host_->trace.KeepInMemory();
  platform::SetCurrentHost(host_.get());
  driver::Driver::InstallResident(*host_);
}

GraphicsHost::~GraphicsHost() {
  host_.reset();
  platform::SetCurrentHost(nullptr);
}

void GraphicsHost::StartGraphics() {
  InitGraphicsLayer();
  InitPaintErrors();
  InitAdapterDriver();
  InitKeyboard();
  InitMouseDriver();
  InitMousePointer();
  InitCoordinates();
  GraphMode();
}

void GraphicsHost::StartWindows() {
  StartGraphics();
  InitWindowVars();
  InitTextUtilities();
  InitWindowManager();
  InitCommandBar();
  InitSelectionLists();
  InitDialogs();
  InitDosErrorTexts();
  InitMessageSettings();
}

}  // namespace velta::testing
