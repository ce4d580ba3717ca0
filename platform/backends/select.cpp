#include "platform/backends/select.h"

#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/sdl2/sdl_backend.h"

namespace velta::platform {

std::unique_ptr<Backend> MakeBackend(const Options& options) {
  if (options.headless) return MakeHeadlessBackend();
  return sdl2::MakeSdlBackend(options);
}

}  // namespace velta::platform
