// The editor program: its module start-ups, the loop over the choice of a
// facts file, its loading, the menu of changes and the save question, and
// the window's close button.
#pragma once
#include "platform/run.h"

namespace velta {

// The program as the runner starts it (with the resident graphics driver).
platform::ProgramSpec VeltaedProgram();

// The start-up procedures of the editor's modules, in their fixed order.
void StartEditorModules();

// Module start-ups, then the main loop until the quit question is answered
// yes; ends with exit code 0.
void RunEditor();

// The menu of changes on the loaded file until Esc, then the save question.
void EditFile();

}  // namespace velta
