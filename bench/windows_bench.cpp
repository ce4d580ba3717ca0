// The window stack's commonest pair: a window with a shadow opened over
// another window and closed again, on the EGA screen of a headless host.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "driver/driver.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/errors.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/frames.h"
#include "lib/windows/rect.h"
#include "lib/windows/stack.h"
#include "lib/windows/textutil.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/host.h"

namespace velta {
namespace {

// A headless host with the graphics layer and the window layer started,
// in graphics mode.
class WindowHost {
 public:
  WindowHost() {
    platform::Options o;
    o.headless = true;
    o.dataDir = VELTA_SOURCE_DATA_DIR;
    o.args = {"EGA"};
    host_ = std::make_unique<platform::Host>(o, platform::MakeHeadlessBackend(), std::string());
    host_->out = &out_;
    host_->err = &out_;
    platform::SetCurrentHost(host_.get());
    driver::Driver::InstallResident(*host_);
    InitGraphicsLayer();
    InitPaintErrors();
    InitAdapterDriver();
    InitKeyboard();
    InitMouseDriver();
    InitMousePointer();
    InitCoordinates();
    GraphMode();
    InitRectangles();
    InitWindowVars();
    InitTextUtilities();
    InitWindowManager();
  }
  ~WindowHost() {
    host_.reset();
    platform::SetCurrentHost(nullptr);
  }

 private:
  std::ostringstream out_;
  std::unique_ptr<platform::Host> host_;
};

void OpenAndCloseShadowedWindowOverAnother(benchmark::State& state) {
  WindowHost host;
  WindowRecord under;
  InitWindowRecord(under);
  bool ok = false;
  DefineWindow(under, "Under", 40, 20, 480, 300, ok);
  ShowWindow(under);
  ShadowOn();
  for (auto _ : state) {
    OpenWindow("Box", 120, 50, 400, 250, ok);
    CloseWindow();
  }
  if (!ok) state.SkipWithError("the window could not be opened");
  ReleaseWindow(under);
}
BENCHMARK(OpenAndCloseShadowedWindowOverAnother)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velta
