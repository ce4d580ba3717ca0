#include "game/velta_main.h"

#include "driver/driver.h"
#include "game/image/coordinate_file.h"
#include "game/image/mapset_choice.h"
#include "game/image/play.h"
#include "game/datagame/choice.h"
#include "game/datagame/turn.h"
#include "game/screens.h"
#include "lib/data/factsfile.h"
#include "lib/data/messages.h"
#include "lib/data/program_help.h"
#include "lib/data/sortedlist.h"
#include "lib/data/startup.h"
#include "lib/data/texts.h"
#include "lib/graphics/input.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/lists/selection.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;

namespace {

// What the main procedure keeps for the whole run.
struct MainState {
  ItemList mainMenu;
  bool quitRequested = false;
  driver::Handle textFont = 0;
};

MainState game;

void LoadTextFont() {
  WithPaintErrorsOff([] {
    Int16 result = 0;
    LoadFont(game.textFont, "VELTA.FON", result);
    PaintResult();
  });
  SetDefaultFont(game.textFont);
}

void OpenMainMenu() {
  SetHelpText("Выбеpи вид игpы и нажми клавишу ◄─┘    <Esc> - закончить"_cp866);
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  bool ok = false;
  OpenMenuWindow(game.mainMenu, "Игpа"_cp866, ScreenX(0), ScreenY(0), ok);
  ResetWindowAnchor();
  if (!ok) {
    ShowWarning(texts::kNoMemory);
    platform::HaltFatal(0);
  }
}

// The quit question: with a mouse in the lower right corner of the screen
// without a shadow, without one hanging under the menu.
void AskToQuit() {
  SetWindowAnchor(Anchor::Centre, Anchor::Top);
  bool ok = false;
  bool yes = false;
  if (MousePresent()) {
    ShadowOff();
    yes = AskYesNo(ScreenX(500), ScreenY(-500), texts::kQuitQuestion, ok);
    ShadowOn();
  } else {
    yes = AskYesNo(ScreenX(0), static_cast<Int16>(WindowOuterBottom() - 1), texts::kQuitQuestion, ok);
  }
  game.quitRequested = ok ? yes : true;
  ResetWindowAnchor();
}

void MainMenuLoop() {
  game.quitRequested = false;
  InitItemList(game.mainMenu);
  game.mainMenu.chosen = true;
  AddButtonBelow(game.mainMenu, " Игpа с изобpажениями  "_cp866);
  AddButtonBelow(game.mainMenu, " Игpа с данными        "_cp866);
  // The menu lives as long as the program; its items go back to the heap
  // only when the program ends.
  platform::TheHost().exit.Install([] { FreeItemList(game.mainMenu); });
  while (!game.quitRequested) {
    if (game.mainMenu.chosen) OpenMainMenu();
    SelectFromList(game.mainMenu);
    if (!game.mainMenu.chosen) {
      AskToQuit();
      continue;
    }
    CloseWindow();
    SetHelpText("");
    if (game.mainMenu.current == 1) PlayImageGame();
    else if (game.mainMenu.current == 2) PlayDataGame();
  }
}

}  // namespace

// The start-up procedures of the modules, in their fixed order.
void StartGameModules() {
  StartSharedModules();
  InitCountryTable();
  InitSortedList();
  InitDataSelection();
  InitMapSetChoice();
  InitCoordinateFile();
  InitImageGame();
  InitDataGame();
}

void VeltaMain() {
  game = MainState{};
  // The window's close button ends the game through its normal way out.
  platform::TheHost().onCloseRequest = [] { platform::Halt(0); };
  StartGameModules();
  GraphMode();
  LoadPointerPictures();
  LoadTextFont();
  ShowTitleScreen(game.textFont);
  SetColorIndex(ScreenColor());
  ClearViewPort();
  OpenHelpLine();
  EnableField(kExitField);
  ShadowOn();
  MainMenuLoop();
  DeselectWindow();
  ShowClosingScreen();
}

platform::ProgramSpec VeltaProgram() {
  return {"velta", [](platform::Host& host) { driver::Driver::InstallResident(host); }, VeltaMain, VeltaHelp};
}

}  // namespace velta
