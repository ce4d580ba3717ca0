// The game program: its module start-ups and main procedure.
#pragma once
#include "platform/run.h"

namespace velta {

// The program as the runner starts it (with the resident graphics driver).
platform::ProgramSpec VeltaProgram();

// The start-up procedures of the game's modules, in their fixed order.
void StartGameModules();

// Module start-ups in their fixed order, then the main procedure.
void VeltaMain();

}  // namespace velta
