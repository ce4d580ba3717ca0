/*
 * Runs the data game from the choice of a facts file to the release of its table. PlayDataGame
 * loops over ChooseFactsFile, loads the chosen file and hands over to PlayTurns; when the choice
 * returns false, the loop ends. InitDataSelection has to come first, since it resets the shared
 * state that the rest relies on. The file list is built on the first choice and then reused, and
 * ShowHeading draws the title which that choice stored.
 */
#include "game/datagame/choice.h"

#include <string>

#include "game/datagame/players.h"
#include "game/datagame/state.h"
#include "game/datagame/texts.h"
#include "game/datagame/turn.h"
#include "lib/data/datadrive.h"
#include "lib/data/factsfile.h"
#include "lib/data/filenames.h"
#include "lib/data/messages.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/frames.h"
#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

using namespace datagame;

namespace {

bool IsOfferedFactsFile(std::string_view entryName) {
  return NameIsOneOf(entryName, {"AFRIKA", "AMERIKA", "ASIEN", "EUROPA"});
}

// The facts files of the data drive, once per program run: their titles in
// order, each with its file's base name behind it.
void BuildFactsFileList() {
  DataGameState& g = DataGame();
  // Cleared before the search, so an empty result is not searched for again either.
  g.factsListPending = false;
  ListFactsFiles(IsOfferedFactsFile, g.factsFileList, g.factsFileNames);
  // The titles are copied in list order, because ChooseFactsFile finds them by the position of the
  // chosen line.
  for (const ListItem* line = g.factsFileList.list.first; line; line = line->next)
    g.factsFileTitles.push_back(line->text);
  // The list and its names live until the program ends.
  platform::TheHost().exit.Install([] {
    FreeScrollList(DataGame().factsFileList);
    ReleaseNames(DataGame().factsFileNames);
    DataGame().factsFileTitles.clear();
  });
}

}  // namespace

void InitDataSelection() {
  DataGameState& g = DataGame();
  // This goes first: it replaces the whole state and would wipe the records and lists set up
  // below.
  g = DataGameState{};
  InitItemList(g.factsForSale);
  InitItemList(g.answerList);
  const bool colour = MaxColor() != 1;
  // On 16-colour screens the status line is yellow on light blue, the
  // heading yellow on blue and the buy window white; elsewhere the
  // defaults.
  auto initInColours = [colour](WindowRecord& w, int text, int back) {
    // The colours are set just for the making of this record and reset after it, so that later
    // windows do not get them.
    if (colour) SetWindowColours(LogicalColour(text), LogicalColour(back), -1, -1, -1, kSolidPattern);
    InitWindowRecord(w);
    if (colour) ResetWindowColours();
  };
  InitWindowRecord(g.buyWindow);
  InitWindowRecord(g.factsWindow);
  initInColours(g.statusWindow, 14, 9);
  initInColours(g.headingStrip, 14, 1);
  if (colour) g.buyWindow.backColour = LogicalColour(15);
  InitScrollList(g.factsFileList);
}

void PlayDataGame() {
  DataGameState& g = DataGame();
  CountryTable& table = TheCountryTable();
  g.noFileLoaded = true;
  while (ChooseFactsFile()) {
    // The previous file's records are released before the same table is filled again; on the first
    // pass there is nothing to release.
    if (!g.noFileLoaded) FreeCountryTable(table);
    if (LoadFactsFile(table, g.chosenFactsFile)) {
      g.noFileLoaded = false;
      PlayTurns();
    }
  }
  // Releases the last file's table once the player has left the choice.
  if (!g.noFileLoaded) FreeCountryTable(table);
}

bool ChooseFactsFile() {
  DataGameState& g = DataGame();
  if (g.factsListPending) BuildFactsFileList();
  if (g.factsFileList.list.count == 0) {
    ShowWarning(kNoFactsFile);
    // False also ends PlayDataGame, as there is nothing to choose from.
    return false;
  }
  SetHelpText(kChooseOptionOrEsc);
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  bool ok = false;
  OpenScrollListWindow(g.factsFileList, kFilesTitle, ScreenX(0), ScreenY(0), ok);
  if (!ok) EndForLackOfMemory(false);
  SelectFromScrollList(g.factsFileList);
  bool result = false;
  const ItemList& list = g.factsFileList.list;
  if (list.chosen) {
    g.chosenFactsFile = NameAt(g.factsFileNames, list.current);
    g.factsHeading = TrimRight(' ', g.factsFileTitles[list.current - 1]);
    // Asked while the file window is still open, because the question hangs under the current
    // window. Leaving the question makes the whole choice false.
    result = AskPlayerCount();
  }
  CloseWindow();
  ResetWindowAnchor();
  return result;
}

void ShowHeading() {
  DataGameState& g = DataGame();
  ShowWindow(g.headingStrip);
  bool ok = false;
  AdjustFrame(1, 1, 1, 1, ok);
  ClearWindow();
  bool drawn = false;
  if (HeadingPictureExists()) {
    WithPaintErrorsOff([&] {
      Handle picture = 0;
      Int16 result = 1;
      LoadPicture(picture, HeadingPicturePath(), result);
      // A result of 0 means the picture was loaded; otherwise drawn stays false and the title
      // appears alone.
      if (result == 0) {
        SetPictureAlign(Align::Centre, Align::Centre);
        PutPictureAligned(picture, WindowX(0), WindowY(0));
        DefaultPictureAlign();
        DisposePicture(picture);
        drawn = true;
      }
    });
  }
  // Half a character height down and then up by the base puts the middle of the text line at
  // WindowY(0).
  MoveTo(WindowX(0), static_cast<Int16>(WindowY(0) - CharHeight() / 2 + CharBase()));
  SetTextHAlign(Align::Centre);
  // Over a picture the title is written without its background; opaque text is set again at the
  // end.
  if (drawn) UseTransparentText();
  WriteAligned(" " + g.factsHeading + " ");
  DefaultTextHAlign();
  UseOpaqueText();
}

}  // namespace velta
