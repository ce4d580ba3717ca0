#include "editor/editor_main.h"

#include <string>

#include "driver/driver.h"
#include "editor/choice.h"
#include "editor/columns.h"
#include "editor/countries.h"
#include "editor/facts.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/texts.h"
#include "lib/data/messages.h"
#include "lib/data/program_help.h"
#include "lib/data/sortedlist.h"
#include "lib/data/startup.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "platform/host.h"

namespace velta {

using namespace editor;

namespace {

constexpr int kMenuEntries = 9;
// Entry i (1 … 9) of the menu of changes; an empty entry makes no button.
std::string_view MenuText(int i) {
  switch (i) {
    case 1: return kEditEntry;
    case 2: return kAddEntry;
    case 3: return kRemoveEntry;
    case 4: return kHideEntry;
    case 5: return kShowEntry;
    case 6: return kPriceEntry;
    default: return {};
  }
}

// The editor's main module: the two windows of the editing screen in their
// places.
void InitEditorMain() {
  EditorState& e = Editor();
  const Int16 bottom = GameAreaBottom();
  const Int16 ch = CharHeight();
  DeselectWindow();
  bool ok = false;
  DefineWindow(e.buyWindow, kBuyTitle, 0, bottom, 176, static_cast<Int16>(20 * ch + 6), ok);
  DefineWindow(e.factsWindow, kFactsTitle, 176, static_cast<Int16>(bottom + 2 * ch + 3), 464,
               static_cast<Int16>(18 * ch + 3), ok);
}

void BuildEditMenu() {
  EditorState& e = Editor();
  const Int16 ch = CharHeight();
  for (int i = 1; i <= kMenuEntries; ++i) {
    const std::string_view text = MenuText(i);
    if (!text.empty()) AddButton(e.editMenu, 0, static_cast<Int16>(ch * (8 - i)), text);
  }
}

// What the editor holds on the heap for the whole run goes back when the
// program ends.
void ReleaseAtExit() {
  EditorState& e = Editor();
  FreeItemList(e.editMenu);
  FreeItemList(e.countryList);
  FreeItemList(e.factList);
  FreeScrollList(e.fileList);
  ReleaseNames(e.fileNames);
  FreeEditorTable(e.table);
}

// Saves the file after the save question was answered yes; a failure is
// shown with "Сохpанить не удалось". True when it was saved.
bool SaveAfterQuestion() {
  EditorState& e = Editor();
  if (e.storeFieldBeingEdited) e.storeFieldBeingEdited();
  if (SaveEditorFacts(e.table, e.dataFileName)) return true;
  ShowNotice(kSaveFailed);
  return false;
}

// The window's close button. Without a file, or with one that has not
// changed, the program ends at once; with a changed one the save question
// comes first, over whatever is on the screen, and the program ends once
// it is answered. When the save fails the program goes on where it was, so
// that the changes are not lost.
void CloseRequested() {
  EditorState& e = Editor();
  if (e.closeQuestionOpen) return;
  if (e.storeFieldBeingEdited) e.storeFieldBeingEdited();
  if (!e.fileLoaded || !CountriesDiffer(e.table, e.asLoaded)) platform::Halt(0);
  e.closeQuestionOpen = true;
  WindowRecord* current = CurrentWindow();
  const std::string help = HelpText();
  const Word colour = GetColorIndex();
  const Byte mode = GetPaintMode();
  const Int16 x = GetX();
  const Int16 y = GetY();
  bool ok = false;
  const bool yes = AskYesNo(256, ScreenY(0), kSaveQuestion, ok);
  if (!ok || !yes || SaveAfterQuestion()) platform::Halt(0);
  e.closeQuestionOpen = false;
  if (current != nullptr && CurrentWindow() != current) ShowWindow(*current);
  SetHelpText(help);
  SetColorIndex(colour);
  SetPaintMode(mode);
  MoveTo(x, y);
}

void OpenEditMenu() {
  EditorState& e = Editor();
  ResetWindowAnchor();
  DeselectWindow();
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  bool ok = false;
  OpenMenuWindow(e.editMenu, kMenuQuestion, ScreenX(0), ScreenY(0), ok);
  if (!ok) EndForLackOfMemory(true);
}

// Carries out the entry of the menu of changes that was chosen.
void RunMenuEntry(Word entry) {
  EditorState& e = Editor();
  bool chosen = false;
  Word country = 0;
  switch (entry) {
    case 1:
      ChooseCountry(kChooseToEdit, chosen, country);
      if (chosen) {
        e.currentCountry = country;
        EditCountry(1, kMoveMarker);
      }
      break;
    case 2:
      if (AddCountry()) EditCountry(1, kEnterNewCountry);
      break;
    case 3:
      ChooseCountry(kChooseToRemove, chosen, country);
      if (chosen) RemoveCountry(country);
      break;
    case 4:
      while (ChooseFactToHide()) HideFact();
      break;
    case 5:
      while (ChooseFactToShow()) ShowFact();
      break;
    case 6:
      EditPrices(kMoveMarker);
      break;
    default:
      break;
  }
}

}  // namespace

void StartEditorModules() {
  StartLibraryModules();
  InitEditorMessageSettings();
  InitSortedList();
  InitEditorSelection();
  InitEditorFacts();
  InitEditorMain();
}

void RunEditor() {
  EditorState& e = Editor();
  e = EditorState{};
  platform::Host& host = platform::TheHost();
  host.onCloseRequest = CloseRequested;
  StartEditorModules();
  host.exit.Install(ReleaseAtExit);
  GraphMode();
  SetColorIndex(ScreenColor());
  ClearViewPort();
  OpenHelpLine();
  EnableField(kExitField);
  BuildEditMenu();
  ShadowOn();
  for (;;) {
    if (ChooseDataFile()) {
      if (LoadEditorFacts(e.table, e.dataFileName)) {
        e.fileLoaded = true;
        e.asLoaded = CopyCountries(e.table);
        EditFile();
        host.SetUnsavedChanges(false);
        FreeEditorTable(e.table);
        e.fileLoaded = false;
        e.asLoaded.clear();
        // The picture belonged to a country of that file.
        DisposeFactPicture(e.factPicture);
        e.factPictureShownFor = -1;
      }
      continue;
    }
    bool ok = false;
    if (AskYesNo(256, ScreenY(0), kQuitQuestion, ok) || !ok) break;
  }
  DeselectWindow();
  platform::Halt(0);
}

void EditFile() {
  EditorState& e = Editor();
  e.currentCountry = 1;
  e.factPictureShownFor = -1;
  LinkAsColumn(e.editMenu);
  const NewWindowSettings defaults = NewWindowColours();
  SetWindowColours(-1, LogicalColour(15), -1, -1, -1, defaults.pattern);
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  DrawEditScreen(1);
  BuildCountryList();
  do {
    OpenEditMenu();
    DrawItemList(e.editMenu);
    SelectFromList(e.editMenu);
    CloseWindow();
    if (e.editMenu.chosen) RunMenuEntry(e.editMenu.current);
    // A page in a browser asks before it is closed while this is true.
    platform::TheHost().SetUnsavedChanges(CountriesDiffer(e.table, e.asLoaded));
    BuildCountryList();
  } while (e.editMenu.chosen);
  bool ok = false;
  if (AskYesNo(256, ScreenY(0), kSaveQuestion, ok)) SaveAfterQuestion();
}

platform::ProgramSpec VeltaedProgram() {
  return {"veltaed", [](platform::Host& host) { driver::Driver::InstallResident(host); }, RunEditor,
          VeltaedHelp, "Редактор данных VELTA"};
}

}  // namespace velta
