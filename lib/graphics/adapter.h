// Choice and loading of the adapter driver file, the logical colours of the
// screen type, and the monochrome switch of the command line.
#pragma once
#include "platform/types.h"

namespace velta {

// Adapter classes of the adapter test.
enum class AdapterClass : Byte { Monochrome = 0, Cga = 1, Mcga = 2, Ega = 3, Vga = 4 };

AdapterClass TestAdapter();
// The screen type that an adapter class calls for.
Word ScreenTypeForAdapter(AdapterClass adapter);

// c(n): the colour index the user interface draws for logical colour n.
Word LogicalColour(int n);
// The background table used to decide on opaque window text.
Word BackgroundColour(int n);
bool MonochromeSwitch();

// The colour set-up for the current ScreenType (with the installation of the
// program's error procedure); used by the error start-up and by the loading.
void SetUpLogicalColours();
// Back to the tables of a 16-colour screen (the state before any set-up).
void ResetLogicalColours();

// Start-up: chooses, loads, installs the error procedure, sets up the
// colours, calls DriverLoaded, reads the monochrome switch.
void InitAdapterDriver();

}  // namespace velta
