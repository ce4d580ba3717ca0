// The state of the image game: the pointer pictures, loaded once a run, and
// what one call of PlayImageGame works on: the country table of the task,
// the map window and its picture, the marks of the country being shown, the
// answer windows kept between questions and the score of the game.
#pragma once
#include "driver/driver.h"
#include "game/image/coordinate_reader.h"
#include "lib/lists/scrolling.h"
#include "lib/windows/stack.h"
#include "platform/types.h"

namespace velta {

// The kinds of game.
inline constexpr Word kEasyMode = 1;
inline constexpr Word kHardMode = 2;
inline constexpr Word kTrainingMode = 3;

// "Pil.Pcc" (the arrow) and "Punkt.Pcc" (the dot); a picture is usable when
// it was loaded and its mask computed.
struct PointerPictures {
  driver::Handle arrow = 0;
  driver::Handle dot = 0;
  bool arrowUsable = false;
  bool dotUsable = false;
};

// What a mark covers, as far as it lies inside the map window: the picture
// of that part and its lower-left corner in the window.
struct SavedBox {
  driver::Handle picture = 0;
  bool held = false;
  Int16 x = 0;
  Int16 y = 0;
};

struct ImageGameState {
  MapCountryTable map;  // layout, countries 1 … count

  // The game in progress.
  Word mode = kEasyMode;
  Word askedCount = 0;   // questions answered
  Word rightCount = 0;
  bool lastAnswerRight = false;
  bool gameOver = false;
  Word currentCountry = 0;  // the country asked or shown

  // The answer windows, kept between the questions of a game.
  bool easyWindowStale = true;  // to be built before its next use
  bool hardWindowStale = true;
  WindowRecord easyWindow;
  WindowRecord hardWindow;
  ScrollList hardList;  // every country's name, in table order

  // The map.
  WindowRecord* mapWindow = nullptr;  // opened by OpenWindow; none before the first map
  driver::Handle mapPicture = 0;      // kept on the 640×200 screen only
  bool mapPictureHeld = false;

  // The marks of the country shown: what lies under the dot and the arrow,
  // and the country's colour before it was filled.
  SavedBox dotSave;
  SavedBox arrowSave;
  Word savedColour = 0;

  // Colours of the screen type, chosen when PlayImageGame starts.
  driver::FillPattern fillPattern = driver::kSolidPattern;
  Word borderColour = 0;     // of the borders between countries on the map
  Word highlightColour = 0;  // of a marked country
};

ImageGameState& ImageGame();
PointerPictures& Pointers();

// Country n (1 … count) of the table.
inline MapCountry& MapCountryAt(Word n) { return ImageGame().map.countries[n - 1]; }

}  // namespace velta
