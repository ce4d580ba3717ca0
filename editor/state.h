// The editor's state for the whole program run: the facts file being
// edited, the country on the editing screen, the choice of the file, the
// menu and lists, and the two windows of the editing screen.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "lib/data/countrytable.h"
#include "lib/data/factpicture.h"
#include "lib/data/filenames.h"
#include "lib/lists/scrolling.h"
#include "lib/lists/selection.h"
#include "lib/windows/stack.h"
#include "platform/types.h"

namespace velta {

struct EditorState {
  // The facts file being edited (EditorCountryTable, EditorCountryCount);
  // its records are of kEditorCountryRecordSize.
  CountryTable table;
  bool fileLoaded = false;   // between a successful load and FreeEditorTable
  // The countries as they were loaded, to tell whether the file has changed.
  std::vector<CountryRecord> asLoaded;
  Word currentCountry = 1;   // 1 … countryCount while there is a country
  std::string dataFileName;  // base name of the chosen file, at most 8 characters

  // The choice of the facts file, built on the first call.
  bool fileListPending = true;
  ScrollList fileList;
  NameChain fileNames;

  ItemList editMenu;     // the menu of changes
  ItemList countryList;  // one button per country
  ItemList factList;     // the facts listed in the buy window

  WindowRecord buyWindow;
  WindowRecord factsWindow;

  // The country whose fact picture is loaded; −1 none (forces a reload).
  int factPictureShownFor = -1;
  FactPicture factPicture;

  bool closeQuestionOpen = false;  // the window's close button is being answered
  // While a field is edited: stores what has been typed into it so far.
  std::function<void()> storeFieldBeingEdited;
};

EditorState& Editor();

// The editor's country table, and its country c (1 … countryCount).
inline CountryTable& EditorTable() { return Editor().table; }
inline Word EditorCountryCount() { return Editor().table.countryCount; }
inline CountryRecord& EditorCountry(Word c) { return *Editor().table.entries[c - 1]; }
inline bool HasEditorCountry(Word c) { return c >= 1 && c <= EditorCountryCount(); }

}  // namespace velta
