// The image game: the pointer pictures, loaded once a run, and the game's
// outer loop from the choice of a map set and a task, through the map and
// the choice of the kind of game, to the questions and the review.
#pragma once
#include "platform/types.h"

namespace velta {

// Start-up: no pointer picture usable, no map, no game. Leaves the random
// generator alone; the data game's start-up, after this one, seeds it.
void InitImageGame();

// Loads "Pil.Pcc" (the arrow) and "Punkt.Pcc" (the dot) from the current
// directory, each with colour 0 transparent. A picture that cannot be loaded
// is not used: a square stands for the dot, and no arrow is drawn.
void LoadPointerPictures();

// Runs the image game until the player leaves the choice of map sets; the
// screen is then as it was, apart from the help text. Seeds the random
// generator from the clock on entry.
void PlayImageGame();

// The steps of PlayImageGame.
// Its start: the random generator seeded from the clock, no map window, the
// answer windows to be built, the colours of the screen type, an empty
// country table.
void BeginImageGame();
// Reads the task's coordinate file and shows its map: the map window of the
// same map set is reused, otherwise the picture is loaded into a new one.
// False after a warning; the player is back at the choice of map sets.
bool LoadMap();
// " Легко ", " Тpудно " or " Тpениpовка " into the mode; false when left.
bool ChooseMode();
// The next country not asked yet as the current one, at random; false,
// with the game over, when every country has been asked.
bool PickMapCountry();
// Tells the player whether the last answer was right, and counts it.
void ShowVerdict();

}  // namespace velta
