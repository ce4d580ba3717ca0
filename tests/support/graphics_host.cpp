/*
 * Sets up a headless host with the resident driver, so that code above the driver can draw and be
 * inspected in a test. The current host is one pointer shared by the process, so GraphicsHost
 * objects must not overlap. The pixel readers go through the resident driver and need no host
 * passed in.
 */
#include "tests/support/graphics_host.h"

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/errors.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "platform/backends/headless/headless_backend.h"

namespace velta::testing {

GraphicsHost::GraphicsHost(const HostSetup& setup) {
  platform::Options o;
  o.headless = true;
  o.dataDir = setup.dataDir;
  o.args = setup.args;
  o.adapter = setup.adapter;
  o.mouse = setup.mouse;
  o.heapKB = setup.heapKB;
  host_ = std::make_unique<platform::Host>(o, platform::MakeHeadlessBackend(), setup.script);
  host_->out = &out_;
  host_->err = &err_;
  host_->trace.KeepInMemory();
  platform::SetCurrentHost(host_.get());
  driver::Driver::InstallResident(*host_);
}

GraphicsHost::~GraphicsHost() {
  // The host is destroyed while still current; clearing the pointer afterwards leaves none
  // dangling.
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

std::vector<Byte> ScreenPixels() {
  const platform::FrameView f = driver::Driver::Resident()->Frame();
  return std::vector<Byte>(f.pixels, f.pixels + static_cast<std::size_t>(f.width) * f.height);
}

Byte ScreenPixel(int x, int y) {
  const platform::FrameView f = driver::Driver::Resident()->Frame();
  // Rows are stored top first while y counts upward: with 350 rows, y = 0 reads row 349.
  return f.pixels[static_cast<std::size_t>(f.height - 1 - y) * f.width + x];
}

}  // namespace velta::testing
