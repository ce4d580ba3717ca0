// The page's canvas (the browser build): shows the driver's frame with the
// pointer, scaled to 4:3 by the page's style, and delivers the page's
// keyboard and pointer to the host. Waiting hands control back to the
// browser until input arrives or the deadline passes.
#pragma once
#include <memory>

#include "platform/backend.h"
#include "platform/options.h"

namespace velta::platform::browser {

// A backend over the page's <canvas id="screen">; nullptr, with a message
// on standard error, when the page has none.
std::unique_ptr<Backend> MakeBrowserBackend(const Options& options);

}  // namespace velta::platform::browser
