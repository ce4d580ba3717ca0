// The headless backend: the frame stays in memory (snapshots are written by
// the host on request), and no input arrives but the script's.
#pragma once
#include <memory>

#include "platform/backend.h"

namespace velta::platform {

std::unique_ptr<Backend> MakeHeadlessBackend();

}  // namespace velta::platform
