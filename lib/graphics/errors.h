// The two procedures that receive a graphics error while error checking is
// on: the short default one of the layer's start-up and the program's own,
// with a Swedish text for each code. Both end the program.
#pragma once
#include <string_view>

#include "platform/types.h"

namespace velta {

// The text of an error code in code page 437; empty for an unknown code.
std::string_view PaintErrorText(Word code);

void DefaultPaintErrorProc(Word code);
void ProgramPaintErrorProc(Word code);

// Start-up of the error reporting: installs the program's procedure and sets
// up the logical colours for the current screen type.
void InitPaintErrors();

}  // namespace velta
