#include "platform/backends/sdl2/sdl_api.h"

#include <dlfcn.h>

namespace velta::platform::sdl2 {

SdlApi sdlApi;

namespace {

struct Loading {
  bool ok = false;
  std::string why;
};

// The function `symbol` of the library, looked up in the process's global
// scope first, where the library has just been put: a library preloaded
// before it (a tracer) stands between the program and SDL there, as it
// would if the program were linked with SDL.
template <class Function>
bool Resolve(void* library, const char* symbol, Function& function, std::string& why) {
  void* address = ::dlsym(RTLD_DEFAULT, symbol);
  if (!address) address = ::dlsym(library, symbol);
  if (!address) {
    why = std::string(kSdlLibrary) + " has no " + symbol;
    return false;
  }
  function = reinterpret_cast<Function>(address);
  return true;
}

Loading Load() {
  Loading loading;
  // Kept for the life of the process, as a linked library would be, and
  // bound lazily as one is: binding every reference of SDL and its
  // libraries at once would take about 5 ms more.
  void* library = ::dlopen(kSdlLibrary, RTLD_LAZY | RTLD_GLOBAL);
  if (!library) {
    const char* error = ::dlerror();
    loading.why = error ? error : std::string(kSdlLibrary) + " cannot be loaded";
    return loading;
  }
#define VELTA_SDL_RESOLVE(name) \
  if (!Resolve(library, "SDL_" #name, sdlApi.name, loading.why)) return loading;
  VELTA_SDL_FUNCTIONS(VELTA_SDL_RESOLVE)
#undef VELTA_SDL_RESOLVE
  loading.ok = true;
  return loading;
}

}  // namespace

bool LoadSdl(std::string& why) {
  static const Loading loading = Load();
  if (!loading.ok) why = loading.why;
  return loading.ok;
}

}  // namespace velta::platform::sdl2
