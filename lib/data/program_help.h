// What the two programs' --help and manual pages tell: their command-line
// descriptions, side by side, from which both texts are written.
#pragma once
#include "platform/help.h"

namespace velta {

platform::ProgramHelp VeltaHelp();
platform::ProgramHelp VeltaedHelp();

}  // namespace velta
