// The title screen and the closing screen of the game.
#pragma once
#include "driver/driver.h"

namespace velta {

// Draws the title screen, waits for a key or a mouse button, removes the
// title window and clears the screen. `textFont` is the game's default font.
void ShowTitleScreen(driver::Handle textFont);
// Clears the screen, draws the closing screen and waits for a key or the
// time limit; keys still waiting afterwards are dropped.
void ShowClosingScreen();

}  // namespace velta
