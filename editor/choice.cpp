#include "editor/choice.h"

#include <string>

#include "editor/state.h"
#include "editor/texts.h"
#include "lib/data/datadrive.h"
#include "lib/data/messages.h"
#include "lib/graphics/paint.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/lists/dialogs.h"
#include "lib/windows/commandbar.h"
#include "platform/host.h"

namespace velta {

using namespace editor;

namespace {

// The editor has no list of accepted names: every facts file is offered.
bool AnyFactsFile(std::string_view) { return true; }

// The facts files of the data drive, once per program run: their titles in
// order, each with its file's base name behind it.
void BuildFileList() {
  EditorState& e = Editor();
  e.fileListPending = false;
  ListFactsFiles(AnyFactsFile, e.fileList, e.fileNames);
}

}  // namespace

void InitEditorSelection() {
  EditorState& e = Editor();
  InitItemList(e.editMenu);
  InitItemList(e.countryList);
  InitItemList(e.factList);
  InitWindowRecord(e.buyWindow);
  InitWindowRecord(e.factsWindow);
  // With MaxColor() at 1 there are just two colours, and the window keeps its default background.
  if (MaxColor() != 1) e.buyWindow.backColour = LogicalColour(15);
  e.fileListPending = true;
  InitScrollList(e.fileList);
  e.fileNames = NameChain{};
  e.dataFileName.clear();
}

bool ChooseDataFile() {
  EditorState& e = Editor();
  if (e.fileListPending) BuildFileList();
  if (e.fileList.list.count == 0) {
    ShowWarning(kNoDataFile);
    return false;
  }
  SetHelpText(kChooseFile);
  ShowWindow(e.factsWindow);
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  bool ok = false;
  OpenScrollListWindow(e.fileList, kFilesTitle, ScreenX(0), ScreenY(0), ok);
  if (!ok) EndForLackOfMemory(true);
  SelectFromScrollList(e.fileList);
  bool result = false;
  if (e.fileList.list.chosen) {
    e.dataFileName = NameAt(e.fileNames, e.fileList.list.current);
    result = true;
  }
  CloseWindow();
  ResetWindowAnchor();
  return result;
}

}  // namespace velta
