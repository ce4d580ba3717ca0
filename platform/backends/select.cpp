/*
 * Tests the headless option at run time ahead of the compile-time choice between canvas and SDL2
 * window, so both builds can run without a display.
 */
#include "platform/backends/select.h"

#include "platform/backends/headless/headless_backend.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/browser/browser_backend.h"
#else
#include "platform/backends/sdl2/sdl_backend.h"
#endif

namespace velta::platform {

std::unique_ptr<Backend> MakeBackend(const Options& options) {
  if (options.headless) return MakeHeadlessBackend();
#ifdef __EMSCRIPTEN__
  return browser::MakeBrowserBackend(options);
#else
  return sdl2::MakeSdlBackend(options);
#endif
}

}  // namespace velta::platform
