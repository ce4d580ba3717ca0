// The two one-line message boxes of both programs, ShowNote for news and
// ShowWarning for errors and refusals, and the display and data-location
// settings that the games read.
#pragma once
#include <string>
#include <string_view>

#include "platform/types.h"

namespace velta {

struct BoxColours {
  Word frame = 0;
  Word text = 0;
  Word back = 0;
};

// Sets the settings below from MaxColor and ScreenType.
void InitMessageSettings();
// The editor's settings: those of the game, with its own warning colours
// (yellow frame and light red text on black on colour screens).
void InitEditorMessageSettings();

const BoxColours& NoteColours();
const BoxColours& WarningColours();
Word FactsLineColour();
Word FactTextColour();
// Lowest y of the games' windows, just above the command bar.
Int16 GameAreaBottom();
bool DriveSwitchAllowed();
void SetDriveSwitchAllowed(bool allowed);
// Prefix of data file names, at most 2 characters ("" or "A:").
const std::string& DataDrive();
void SetDataDrive(std::string_view drive);
// Adapter letter of heading pictures: "V", "E", "C" or "".
const std::string& PicturePrefix();

// Shows the text (cut to 255 characters) in a box in the middle of the
// screen until a key or a mouse button; the command bar's help text becomes
// "Нажми ◄─┘". A text too wide for a box within the screen is cut with a
// mark (kCutMark). Without memory for the box the program ends.
// With `spoken`, that name is said aloud (with --speak) once the box is
// shown.
void ShowNote(std::string_view text, std::string_view spoken = {});
void ShowWarning(std::string_view text);

// The end of the program for lack of memory for a window: text mode, the
// line "Не хватает памяти. Дальнейшая pабота невозможна" on the console,
// with `waitForKey` a wait for a key or a mouse button, and exit code 0.
[[noreturn]] void EndForLackOfMemory(bool waitForKey);

}  // namespace velta
