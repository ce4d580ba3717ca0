/*
 * Holds the colours, data drive and picture prefix that the rest of the program asks for, and
 * shows one-line boxes with them. InitMessageSettings derives the values from the screen, so the
 * adapter's colours must be set up first. ShowNote and ShowWarning differ only in colours and the
 * spoken name; both go through ShowBox, which blocks until a key or click and then puts back the
 * window colours it changed.
 */
#include "lib/data/messages.h"

#include "lib/data/texts.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "lib/windows/textutil.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;

namespace {

struct MessageSettings {
  BoxColours note;
  BoxColours warning;
  Word factsLine = 0;
  Word factText = 0;
  Int16 gameAreaBottom = 21;
  bool driveSwitchAllowed = true;
  std::string dataDrive;
  std::string picturePrefix;
};

MessageSettings settings;

// The box's margins: 8 pixels each side of the text.
constexpr int kBoxMargins = 16;

// The text as the box shows it: whole when the box fits the screen,
// otherwise cut with a mark to what a box as wide as the screen holds.
std::string TextWithinScreen(std::string_view text) {
  std::string shown(text);
  const int room = ScreenWidth() - kBoxMargins;
  if (TextWidth(shown) <= room) return shown;
  // Tries ever shorter cuts and measures each with its mark, because character widths may differ.
  // On a screen 640 pixels wide the room is 624, which is 78 characters of 8 pixels.
  for (int n = static_cast<int>(text.size()); n > 0; --n) {
    shown = CutWithMark(std::string(text), n);
    if (TextWidth(shown) <= room) return shown;
  }
  return std::string();
}

void ShowBox(std::string_view whole, const BoxColours& colours, std::string_view spoken = {}) {
  const std::string text = TextWithinScreen(whole.substr(0, 255));
  const bool pointerWasShown = HidePointerForDrawing();
  const NewWindowSettings saved = NewWindowColours();
  SetWindowColours(colours.text, colours.back, -1, -1, colours.frame, saved.pattern);
  SetHelpText(texts::kPressEnter);
  const Int16 w = TextWidth(text);
  bool ok = false;
  // Half the text and half the margins go left of the centre: with the centre at 320 and w = 200
  // the box starts at 212 and is 216 wide.
  OpenWindow("", static_cast<Int16>(ScreenX(0) - w / 2 - kBoxMargins / 2), ScreenY(0), static_cast<Int16>(w + kBoxMargins),
             static_cast<Int16>(2 * CharHeight() + 3), ok);
  // EndForLackOfMemory does not return, so everything below can rely on an open window.
  if (!ok) EndForLackOfMemory(true);
  MoveTo(0, static_cast<Int16>(CharBase() + CharHeight() / 2 - 1));
  platform::TheHost().StdWrite(text);
  if (!spoken.empty()) platform::TheHost().Speak(spoken);
  WaitKeyOrClick();
  CloseWindow();
  SetWindowColours(saved.text, saved.back, -1, -1, saved.frame, saved.pattern);
  ShowPointerAfterDrawing(pointerWasShown);
}

}  // namespace

void InitMessageSettings() {
  auto c = LogicalColour;
  // Resets the data drive and the drive switch too, so SetDataDrive and SetDriveSwitchAllowed must
  // be called after this.
  settings = MessageSettings{};
  if (MaxColor() != 1) {
    settings.note = {c(14), c(14), c(1)};
    settings.warning = {c(14), c(15), c(4)};
    settings.factsLine = c(9);
    settings.factText = c(0);
  } else {
    // With two colours c(14) and c(1) both come out as 1, which would hide the text; hence 15 on
    // 0, and notes and warnings look alike.
    settings.note = {c(15), c(15), c(0)};
    settings.warning = {c(15), c(15), c(0)};
    settings.factsLine = c(15);
    settings.factText = c(15);
  }
  const Word type = ScreenType();
  settings.gameAreaBottom = type == ScreenKind::Cga ? 12 : 21;
  settings.picturePrefix = type == ScreenKind::Vga   ? "V"
                           : type == ScreenKind::Ega ? "E"
                           : type == ScreenKind::Cga ? "C"
                                                     : "";
}

void InitEditorMessageSettings() {
  InitMessageSettings();
  auto c = LogicalColour;
  // Must follow InitMessageSettings, which would overwrite it.
  settings.warning = MaxColor() != 1 ? BoxColours{c(14), c(12), c(0)} : BoxColours{c(15), c(15), c(0)};
}

const BoxColours& NoteColours() { return settings.note; }
const BoxColours& WarningColours() { return settings.warning; }
Word FactsLineColour() { return settings.factsLine; }
Word FactTextColour() { return settings.factText; }
Int16 GameAreaBottom() { return settings.gameAreaBottom; }
bool DriveSwitchAllowed() { return settings.driveSwitchAllowed; }
void SetDriveSwitchAllowed(bool allowed) { settings.driveSwitchAllowed = allowed; }
const std::string& DataDrive() { return settings.dataDrive; }
// Keeps the drive only: "A:\DATA" becomes "A:".
void SetDataDrive(std::string_view drive) { settings.dataDrive = std::string(drive.substr(0, 2)); }
const std::string& PicturePrefix() { return settings.picturePrefix; }

void EndForLackOfMemory(bool waitForKey) {
  // Text mode comes first so that the line is written to the text screen; the optional wait leaves
  // it readable before the program ends.
  TextMode();
  platform::TheHost().StdWriteLine(texts::kNoMemory);
  if (waitForKey) WaitKeyOrClick();
  platform::HaltFatal(0);
}

void ShowNote(std::string_view text, std::string_view spoken) { ShowBox(text, settings.note, spoken); }
void ShowWarning(std::string_view text) { ShowBox(text, settings.warning); }

}  // namespace velta
