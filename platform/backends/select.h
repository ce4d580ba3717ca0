// The backend a real run uses: headless with --headless, else the SDL2
// window (the page's canvas in the browser build).
#pragma once
#include <memory>

#include "platform/backend.h"
#include "platform/options.h"

namespace velta::platform {

// nullptr (with a message on standard error) when no window can be opened.
std::unique_ptr<Backend> MakeBackend(const Options& options);

}  // namespace velta::platform
