// The start-up of the modules that both programs share, in their fixed
// order, each run once before the program's own modules.
#pragma once

namespace velta {

// Graphics layer, graphics errors, adapter driver, keyboard, rectangles,
// mouse driver and pointer, virtual coordinates, window frames, text
// utilities, window stack, command bar, selection lists, dialogs, DOS error
// texts.
void StartLibraryModules();
// The library modules, then the game's message boxes and display settings.
void StartSharedModules();

}  // namespace velta
