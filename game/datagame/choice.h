// The data game as the main menu runs it: the choice of a facts file from
// those on the data drive and of the number of players, the loading of the
// file and the games with it; and the heading strip of its screen.
#pragma once

namespace velta {

// Start-up: the data game's window records and lists, and both data
// choices (facts files and map sets) empty and pending.
void InitDataSelection();
// Runs the data game until the player leaves the file list.
void PlayDataGame();
// Lets the player choose a facts file and the number of players; true
// when both were chosen.
bool ChooseFactsFile();
// Draws the heading strip: the facts file's heading picture, its title, or
// both.
void ShowHeading();

}  // namespace velta
