#include "game/image/mapset_choice.h"

#include "game/image/mapset_reader.h"
#include "lib/data/datadrive.h"
#include "lib/data/messages.h"
#include "lib/data/sortedlist.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/lists/scrolling.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "lib/windows/textutil.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;

namespace {

constexpr std::string_view kChooseHelp = "Выбеpи ваpиант и нажми клавишу ◄─┘   <Esc> отказ"_cp866;
constexpr std::size_t kMaxBaseName = 8;

struct MapSetChoiceState {
  bool listPending = true;
  ScrollList list;  // one line per map set found: its title
  NameChain names;  // the file behind each line
  std::string chosenMapSet;
  std::string mapSetTitle;
  bool mapSetChanged = false;
  std::string chosenTask;
};

MapSetChoiceState choice;

void OfferMapSet(platform::TextFile& file, const std::string& name) {
  if (auto title = ReadOfferedTitle(file, ScreenType())) InsertSorted(*title + std::string("│"_cp866) + name);
}

// The list of the map sets for this screen type, once a run. It lives to the
// end of the program.
void BuildMapSetList() {
  choice.listPending = false;
  InitScrollList(choice.list);
  ScanDataDrive("*.KAR", IsAcceptedMapSetName, OfferMapSet);
  TakeSortedIntoList(choice.list, choice.names);
  platform::TheHost().exit.Install([] {
    FreeScrollList(choice.list);
    ReleaseNames(choice.names);
  });
}

// A list window at (x, y) by the anchors in force, which are reset then;
// false when there is no memory for it.
bool OpenListWindow(ScrollList& list, std::string_view title, Int16 x, Int16 y) {
  bool ok = false;
  OpenScrollListWindow(list, title, x, y, ok);
  ResetWindowAnchor();
  return ok;
}

void ReleaseTasks(ScrollList& tasks, NameChain& names) {
  ReleaseNames(names);
  FreeScrollList(tasks);
}

// The tasks of the chosen map set into the list and the chain; false after
// showing the refusal of a map set that cannot be played.
bool ReadTasks(ScrollList& tasks, NameChain& names) {
  platform::TextFile file(platform::TheHost().dos);
  if (OpenDataFile(file, choice.chosenMapSet, ".KAR") != 0) return true;
  MapSetTasks read = ReadMapSetTasks(file);
  if (read.refusal) {
    ShowNote(*read.refusal);
  } else {
    for (const MapTask& task : read.tasks) {
      AppendName(names, task.name);
      AddLine(tasks, task.title);
    }
  }
  file.Close();
  file.IOResult();
  return !read.refusal;
}

}  // namespace

void InitMapSetChoice() { choice = MapSetChoiceState{}; }

bool ChooseMapSet() {
  const std::string previous = choice.chosenMapSet;
  if (choice.listPending) BuildMapSetList();
  if (choice.list.list.count == 0) {
    ShowWarning("Не найден файл каpт"_cp866);
    return false;
  }
  SetHelpText(kChooseHelp);
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  if (!OpenListWindow(choice.list, " Изобpажения "_cp866, ScreenX(0), ScreenY(0))) EndForLackOfMemory(false);
  SelectFromScrollList(choice.list);
  if (choice.list.list.chosen) {
    const Word line = choice.list.list.current;
    choice.chosenMapSet = NameAt(choice.names, line);
    choice.mapSetTitle = TrimRight(' ', GetItem(choice.list.list, line)->text);
    choice.mapSetChanged = choice.chosenMapSet != previous;
    return true;
  }
  choice.chosenMapSet.clear();
  choice.mapSetChanged = true;
  CloseWindow();
  return false;
}

bool ChooseTask() {
  ScrollList tasks;
  InitScrollList(tasks);
  NameChain names;
  if (!ReadTasks(tasks, names)) {
    ReleaseTasks(tasks, names);
    CloseWindow();
    return false;
  }
  if (tasks.list.count == 0) {
    ShowWarning("Ошибка в файле каpт"_cp866);
    ReleaseTasks(tasks, names);
    CloseWindow();
    return false;
  }
  if (tasks.list.count == 1) {
    choice.chosenTask = NameAt(names, 1);
    ReleaseTasks(tasks, names);
    CloseWindow();
    return true;
  }
  SetHelpText(kChooseHelp);
  SetWindowAnchor(Anchor::Left, Anchor::Top);
  if (!OpenListWindow(tasks, " Задания    "_cp866, static_cast<Int16>(WindowRight() + 1), WindowTop())) {
    ReleaseTasks(tasks, names);
    EndForLackOfMemory(false);
  }
  SelectFromScrollList(tasks);
  const bool chosen = tasks.list.chosen;
  if (chosen) choice.chosenTask = NameAt(names, tasks.list.current);
  CloseWindow();
  ReleaseTasks(tasks, names);
  CloseWindow();
  return chosen;
}

const std::string& ChosenMapSet() { return choice.chosenMapSet; }
void SetChosenMapSet(std::string_view name) { choice.chosenMapSet = std::string(name.substr(0, kMaxBaseName)); }
const std::string& MapSetTitle() { return choice.mapSetTitle; }
bool MapSetChanged() { return choice.mapSetChanged; }
const std::string& ChosenTask() { return choice.chosenTask; }

}  // namespace velta
