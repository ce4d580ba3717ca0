// The choice of a map set and of a task, driven by keys, and the one-time
// switch of the data drive when the current drive holds no map set.
#include "game/image/mapset_choice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lib/data/messages.h"
#include "lib/windows/stack.h"
#include "platform/host.h"
#include "tests/support/game_run.h"

namespace velta {
namespace {

using testing::GameDrive;
using testing::RunGamePiece;
using testing::TempDir;
using testing::TextsWith;

// Runs the choice of a map set and of a task in-process, with scripted keys over temporary drives
// of small .KAR files, and compares the results, the texts drawn, the open windows and the heap. A
// successful ChooseMapSet leaves its list window open; the task list stands beside it, and
// ChooseTask closes both. The list of map sets is built by the first ChooseMapSet of a run and
// kept, so the files must be written before it. The key scripts count rows in the list sorted by
// title, so a changed fixture can shift what they choose.
struct FixtureFile {
  const char* name;
  const char* text;  // UTF-8, written in code page 866
};

// Two tasks, so choosing Европа opens a task list. The space before the second brace must not
// become part of the name: the tests expect EEURNO.
const FixtureFile kEurope = {"EGAEUR.KAR", "Европа\r\nEGA\r\n\r\nEEUR{Вся Европа}\r\nEEURNO {Северная Европа}\r\n"};
// The screen name is spaced out and in lower case but must still match EGA, and the task name is
// expected back as EAFR without its surrounding spaces. Its single task is chosen without a list.
const FixtureFile kAfrica = {"EGAAFR.KAR", "Африка\r\n e g a \r\n\r\n EAFR {Вся Африка}\r\n"};
// A third line starting with * refuses the map set: it is listed and can be chosen, but ChooseTask
// then shows the rest of that line and returns false, although a task follows.
const FixtureFile kAsia = {"EGAASI.KAR", "Азия\r\nEGA\r\n*Каpта Азии ещё не готова\r\nEASI{Азия}\r\n"};
// Listed like the others although it has no task; the error comes when ChooseTask finds none.
const FixtureFile kSouthAmerica = {"EGASAM.KAR", "Южная Америка\r\nEGA\r\n\r\n"};
const FixtureFile kCgaEurope = {"CGAEUR.KAR", "Европа на CGA\r\ncga\r\n\r\nCEUR{Вся Европа}\r\nCEURNO{Север}\r\n"};
// The file name begins with EGA but the second line says VGA, so an EGA run must leave it out: the
// content has to match the screen too.
const FixtureFile kVgaAmerica = {"EGANAM.KAR", "Америка на VGA\r\nVGA\r\n\r\nENAM{Америка}\r\n"};
// The reverse case: the content is valid for EGA, yet the set must not be listed because its file
// name is not an accepted one.
const FixtureFile kOceania = {"EGAOCE.KAR", "Океания\r\nEGA\r\n\r\nEOCE{Океания}\r\n"};
const FixtureFile kAll[] = {kEurope, kAfrica, kAsia, kSouthAmerica, kCgaEurope, kVgaAmerica, kOceania};

// ListedTitles recognises just these titles, so one added to a fixture must be added here as well
// if it is to be seen in a trace.
const char* const kTitles[] = {"Европа", "Африка", "Азия", "Южная Америка", "Европа на CGA", "Америка на VGA",
                               "Океания"};

// A template so that it takes the plain array kAll as well as the vectors of the individual cases.
template <class Files>
void WriteAll(const TempDir& dir, const Files& files) {
  for (const FixtureFile& f : files) dir.Write(f.name, FromUtf8(f.text));
}

// The map set titles drawn, top to bottom as the list draws them.
std::vector<std::string> ListedTitles(const std::string& trace) {
  std::vector<std::string> listed;
  for (const testing::TracedText& t : testing::TracedTexts(trace)) {
    // Drops the padding after a title. For a text of spaces alone find_last_not_of gives npos,
    // npos + 1 wraps to 0, and the result is an empty string, which matches no title.
    std::string s = t.s.substr(0, t.s.find_last_not_of(' ') + 1);
    if (std::find(std::begin(kTitles), std::end(kTitles), s) != std::end(kTitles)) listed.push_back(s);
  }
  return listed;
}

std::vector<std::string> Args(const std::string& screen, const GameDrive& c) {
  return {screen, "--no-mouse", "--data-dir=" + c.path()};
}

TEST(ChooseMapSet, ListsTheMapSetsOfTheScreenByTitle) {
  GameDrive c;
  WriteAll(c, kAll);
  const struct {
    const char* screen;
    std::vector<std::string> titles;
  } cases[] = {{"EGA", {"Азия", "Африка", "Европа", "Южная Америка"}}, {"CGA", {"Европа на CGA"}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.screen);
    // The starting values are the opposite of what is expected, so a lambda that never ran would
    // fail the checks below.
    bool chosen = true;
    std::string mapSet = "-";
    bool changed = false;
    int depthBefore = -1, depthAfter = -1;
    const auto r = RunGamePiece(Args(k.screen, c), "key Esc\n", [&] {
      depthBefore = testing::OpenWindowsBesidesHelpLine();
      chosen = ChooseMapSet();
      mapSet = ChosenMapSet();
      changed = MapSetChanged();
      depthAfter = testing::OpenWindowsBesidesHelpLine();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(chosen);
    EXPECT_EQ(mapSet, "");
    // Leaving the list counts as a change, since the chosen map set is now empty; a caller can't
    // take the earlier map as still valid.
    EXPECT_TRUE(changed);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(ListedTitles(r.trace), k.titles);
    EXPECT_FALSE(TextsWith(r.trace, "обpажен").empty()) << "the list's title";
    EXPECT_FALSE(TextsWith(r.trace, "Выбеpи ваpиант и нажми клавишу ◄─┘   <Esc> отказ").empty());
  }
}

// What one round of choosing gave, copied out of the game's state so that it can be checked after
// the run has ended.
struct Outcome {
  bool mapSetChosen = false;
  bool taskChosen = false;
  std::string mapSet, title, task;
  int depthBefore = -1, depthAfter = -1;
};

// One ChooseMapSet and, when it chose, one ChooseTask.
Outcome ChooseOnce() {
  Outcome o;
  o.depthBefore = testing::OpenWindowsBesidesHelpLine();
  o.mapSetChosen = ChooseMapSet();
  o.mapSet = ChosenMapSet();
  o.title = MapSetTitle();
  // ChooseTask works on the map set just chosen and closes the list window left open by
  // ChooseMapSet, so it must not run after Esc, when that window is already gone.
  if (o.mapSetChosen) o.taskChosen = ChooseTask();
  o.task = ChosenTask();
  o.depthAfter = testing::OpenWindowsBesidesHelpLine();
  return o;
}

TEST(ChooseTask, TaskListOrItsOutcome) {
  GameDrive c;
  WriteAll(c, kAll);
  // The rows on EGA are Азия, Африка, Европа, Южная Америка. From the first row, Down Down Enter
  // therefore chooses Европа, Down Enter Африка, and PgDn Enter the last one. The second line of
  // keys serves the task list or dismisses the message box; a single task needs none.
  const struct {
    const char* what;
    std::string keys;
    bool taskChosen;
    const char* task;
    const char* message;  // shown in a box, or ""
    bool taskList;        // " Задания    " shown
  } cases[] = {
      {"a task of two", "key Down Down Enter\nkey Down Enter\n", true, "EEURNO", "", true},
      {"Esc in the task list", "key Down Down Enter\nkey Esc\n", false, "", "", true},
      {"a single task goes straight through", "key Down Enter\n", true, "EAFR", "", false},
      {"a refused map set", "key Enter\nkey Enter\n", false, "", "Каpта Азии ещё не готова", false},
      {"a map set without tasks", "key PgDn Enter\nkey Enter\n", false, "", "Ошибка в файле каpт", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Outcome o;
    const auto r = RunGamePiece(Args("EGA", c), k.keys, [&] { o = ChooseOnce(); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(o.mapSetChosen);
    EXPECT_EQ(o.taskChosen, k.taskChosen);
    EXPECT_EQ(o.task, k.task);
    EXPECT_EQ(o.depthAfter, o.depthBefore) << "both list windows are closed";
    if (*k.message) {
      EXPECT_EQ(TextsWith(r.trace, k.message).size(), 1u);
    }
    EXPECT_EQ(TextsWith(r.trace, " Задания    ").size(), k.taskList ? 1u : 0u);
  }
}

TEST(ChooseTask, TaskListStandsBesideTheMapSetListTopAligned) {
  GameDrive c;
  WriteAll(c, kAll);
  Rect mapSets;
  const auto r = RunGamePiece(Args("EGA", c), "key Down Down Enter\nkey Enter\n", [&] {
    ASSERT_TRUE(ChooseMapSet());
    // Must be read between the two calls: the map set list is still the current window here, and
    // ChooseTask closes it.
    mapSets = CurrentWindow()->rect;
    ChooseTask();
  });
  const auto title = TextsWith(r.trace, " Задания    ");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_GT(title[0].x, mapSets.x2);
  // y grows upwards, so y2 is the top edge. The title of the task list must lie less than 20 below
  // the top of the map set list, which shows that the tops are aligned.
  EXPECT_LT(title[0].y, mapSets.y2);
  EXPECT_GT(title[0].y, mapSets.y2 - 20);
}

TEST(ChooseMapSet, SameMapSetAgainIsNoChangeAndTheListIsKept) {
  GameDrive c;
  WriteAll(c, kAll);
  std::vector<Outcome> rounds;
  std::vector<bool> changed;
  std::vector<std::size_t> heap;
  const auto r = RunGamePiece(Args("EGA", c),
                              "key Down Down Enter\nkey Esc\n"  // Европа, no task
                              "key Enter\nkey Esc\n"            // Европа again: the list opens at it
                              "key Up Enter\n"                  // Африка, its single task
                              "key Esc\n",                      // no map set
                              [&] {
                                for (int i = 0; i < 4; ++i) {
                                  rounds.push_back(ChooseOnce());
                                  changed.push_back(MapSetChanged());
                                  // Taken after each round. The first value already includes the
                                  // kept list, which makes it the base for the later rounds.
                                  heap.push_back(platform::TheHost().heap.Used());
                                  // A map set that arrives later is not seen in this run.
                                  c.WriteCp866("EGANAM.KAR", "Северная Америка\r\nEGA\r\n\r\nENAM{Америка}\r\n");
                                }
                              });
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(rounds.size(), 4u);
  EXPECT_EQ(rounds[0].mapSet, "EGAEUR");
  EXPECT_EQ(ToUtf8(rounds[0].title), "Европа");
  EXPECT_EQ(rounds[1].mapSet, "EGAEUR");
  EXPECT_EQ(rounds[2].mapSet, "EGAAFR");
  EXPECT_EQ(rounds[2].task, "EAFR");
  EXPECT_EQ(rounds[3].mapSet, "");
  // Round by round: Европа is new, Европа again is no change, Африка differs from it, and Esc
  // leaves no map set, which counts as a change.
  EXPECT_EQ(changed, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(heap[1], heap[0]) << "a round gives back what it took";
  EXPECT_EQ(heap[2], heap[0]);
  EXPECT_TRUE(TextsWith(r.trace, "Северная Америка").empty());
}

TEST(ChooseMapSet, EqualTitlesComeInNameOrderAndATitleKeepsItsBar) {
  GameDrive c;
  // EGAEUR is written before EGAASI, so neither the order of writing nor the equal titles explain
  // the expected order; the file name decides. The bar inside the third title must come back as
  // part of it.
  WriteAll(c, std::vector<FixtureFile>{{"EGAEUR.KAR", "Европа\r\nEGA\r\n\r\nEEUR{Вся}\r\n"},
                                       {"EGAASI.KAR", "Европа\r\nEGA\r\n\r\nEASI{Вся}\r\n"},
                                       {"EGAAFR.KAR", "Ф│Африка\r\nEGA\r\n\r\nEAFR{Вся}\r\n"}});
  std::vector<std::string> chosen, titles;
  // The list reopens at the last choice, so one Down reaches the next row each time. With one task
  // per map set, no keys are needed for the tasks.
  RunGamePiece(Args("EGA", c), "key Enter\nkey Down Enter\nkey Down Enter\n", [&] {
    for (int i = 0; i < 3; ++i) {
      ChooseOnce();
      chosen.push_back(ChosenMapSet());
      titles.push_back(ToUtf8(MapSetTitle()));
    }
  });
  EXPECT_EQ(chosen, (std::vector<std::string>{"EGAASI", "EGAEUR", "EGAAFR"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"Европа", "Европа", "Ф│Африка"}));
}

TEST(ChooseMapSet, NoMapSetForTheScreen) {
  const struct {
    const char* what;
    std::vector<FixtureFile> files;
  } cases[] = {{"no map set file", {}}, {"only other screens and names", {kCgaEurope, kVgaAmerica, kOceania}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // A new drive for each case, or the files of an earlier one would still be found.
    GameDrive c;
    WriteAll(c, k.files);
    bool chosen = true;
    const auto r = RunGamePiece(Args("EGA", c), "key Enter\n", [&] { chosen = ChooseMapSet(); });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(TextsWith(r.trace, "Не найден файл каpт").size(), 1u);
  }
}

TEST(ChooseMapSet, WithoutMemoryForAListWindowTheGameEnds) {
  GameDrive c;
  WriteAll(c, kAll);
  const struct {
    const char* what;
    std::string keys;
    // Европа has two tasks, so its task list needs a window; a map set with a single task would go
    // through without one and not meet the shortage.
    bool mapSetFirst;  // the map set is chosen before the heap runs short
  } cases[] = {{"map set list", "key Esc\n", false}, {"task list", "key Down Down Enter\n", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const auto r = RunGamePiece(Args("EGA", c), k.keys + "key Enter\n", [&] {
      const bool chosen = ChooseMapSet();
      auto& heap = platform::TheHost().heap;
      // Leaves about 600 bytes of what MaxAvail reports. The call above has already built the kept
      // list with ample memory, so the shortage is met while opening a window.
      heap.Allocate(heap.MaxAvail() - 600);
      if (k.mapSetFirst && chosen) ChooseTask();
      else ChooseMapSet();
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Не хватает памяти. Дальнейшая pабота невозможна\n");
  }
}

// Drives of one case: the map set files on A:, B: and C:, which is current.
struct DriveCase {
  const char* what;
  char current;
  std::vector<FixtureFile> onA, onB, onC;
  bool mapB;
  std::vector<std::string> titles;
  // Empty when no switch took place and the current drive is still in use.
  std::string dataDrive;
  bool switchAllowed;
};

TEST(ChooseMapSet, SwitchesOnceBetweenTheFloppyDrives) {
  const FixtureFile refused = {"AAAA.KAR", "Не та\r\nEGA\r\n\r\nX{X}\r\n"};
  // The switch depends on the names found, not on the screen: CGAEUR on A: has an accepted name,
  // so the game stays there and lists nothing. AAAA.KAR in front of EGAAFR.KAR, however, sends it
  // to B:. The switch is used up even when B: doesn't exist, and from C: it is not allowed at all.
  const DriveCase cases[] = {
      {"A: without map sets, B: with", 'A', {}, {kEurope}, {}, true, {"Европа"}, "B:", false},
      {"B: without map sets, A: with", 'B', {kAfrica}, {}, {}, true, {"Африка"}, "A:", false},
      {"A: with map sets", 'A', {kAfrica}, {kEurope}, {}, true, {"Африка"}, "", true},
      {"a refused name first on A:", 'A', {refused, kAfrica}, {kEurope}, {}, true, {"Европа"}, "B:", false},
      {"a map set of another screen on A:", 'A', {kCgaEurope}, {kEurope}, {}, true, {}, "", true},
      {"no B: drive", 'A', {}, {}, {}, false, {}, "B:", false},
      {"a fixed disk", 'C', {kEurope}, {kAfrica}, {}, true, {}, "", false},
  };
  for (const DriveCase& k : cases) {
    SCOPED_TRACE(k.what);
    GameDrive a, b, c;
    WriteAll(a, k.onA);
    WriteAll(b, k.onB);
    WriteAll(c, k.onC);
    std::vector<std::string> args = {"EGA", "--no-mouse", "--data-dir=" + c.path(), "--drive=A=" + a.path(),
                                     std::string("--current-drive=") + k.current};
    if (k.mapB) args.push_back("--drive=B=" + b.path());
    std::string dataDrive = "-";
    bool allowed = true;
    Outcome o;
    // The first Enter chooses a map set or dismisses the message that none was found. The second
    // takes the first of Европа's two tasks; Африка goes through without it.
    const auto r = RunGamePiece(args, "key Enter\nkey Enter\n", [&] {
      o = ChooseOnce();
      dataDrive = DataDrive();
      allowed = DriveSwitchAllowed();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ListedTitles(r.trace), k.titles);
    EXPECT_EQ(dataDrive, k.dataDrive);
    EXPECT_EQ(allowed, k.switchAllowed);
    EXPECT_EQ(o.mapSetChosen, !k.titles.empty());
    if (!k.titles.empty()) {
      EXPECT_TRUE(o.taskChosen) << "the tasks are read from the data drive";
      EXPECT_EQ(o.mapSet, k.titles[0] == "Европа" ? "EGAEUR" : "EGAAFR");
    } else {
      EXPECT_EQ(TextsWith(r.trace, "Не найден файл каpт").size(), 1u);
    }
  }
}

}  // namespace
}  // namespace velta
