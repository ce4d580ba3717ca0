// Every shipped map set and task as the game chooses and reads them, on
// both screens: the game's coordinate reader agrees with the rules of the
// tests' own reader, and marking a country and taking the mark off leaves
// the screen as it was. With VELTA_MAP_SNAPSHOTS=DIR the map set list and the
// task list of each screen are written there as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/image/coordinate_file.h"
#include "game/image/mapset_choice.h"
#include "game/image/marking.h"
#include "game/image/play.h"
#include "game/image/state.h"
#include "platform/host.h"
#include "platform/codepage.h"
#include "tests/maps/map_data.h"
#include "game/velta_main.h"
#include "platform/run.h"
#include "tests/support/game_run.h"
#include "tests/support/image_questions.h"

namespace velta::maps {
namespace {

struct Listed {
  std::string name;
  MapSet set;
};

// The map sets of a screen in the order of the game's list: by title, then
// by name.
std::vector<Listed> ListOrder(const std::string& screen) {
  std::vector<Listed> listed;
  for (const std::string& name : MapSetNames())
    if (name.rfind(screen, 0) == 0) listed.push_back({name, ReadMapSet(name).value()});
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    return std::tie(a.set.title, a.name) < std::tie(b.set.title, b.name);
  });
  return listed;
}

std::string Keys(const std::string& first, int downs) {
  std::string keys = "key " + first;
  for (int i = 0; i < downs; ++i) keys += " Down";
  return keys + " Enter\n";
}

// The keys that choose every task of every map set of the screen in turn.
std::string EveryTask(const std::vector<Listed>& listed) {
  std::string script;
  for (std::size_t i = 0; i < listed.size(); ++i)
    for (std::size_t j = 0; j < listed[i].set.tasks.size(); ++j) {
      script += Keys("PgUp", static_cast<int>(i));
      if (listed[i].set.tasks.size() > 1) script += Keys("PgUp", static_cast<int>(j));
    }
  return script;
}

std::vector<Byte> Screen() {
  const platform::FrameView f = platform::TheHost().frameSource()->Frame();
  return std::vector<Byte>(f.pixels, f.pixels + static_cast<std::size_t>(f.width) * f.height);
}

void ExpectSameCountries(const velta::MapCountryTable& game, const CoordinateFile& expected) {
  EXPECT_EQ(game.layout.pictureX, expected.pictureX);
  EXPECT_EQ(game.layout.pictureY, expected.pictureY);
  EXPECT_EQ(game.layout.windowWidth, expected.windowWidth);
  EXPECT_EQ(game.layout.windowHeight, expected.windowHeight);
  ASSERT_EQ(game.count, expected.countries.size());
  for (std::size_t n = 0; n < expected.countries.size(); ++n) {
    const velta::MapCountry& g = game.countries[n];
    const maps::MapCountry& e = expected.countries[n];
    SCOPED_TRACE(ToUtf8(e.name));
    EXPECT_EQ(g.name, e.name);
    EXPECT_EQ(g.groups, e.groups);
    EXPECT_EQ(g.fillMark, e.fillMark);
    EXPECT_EQ(g.dotMark, e.dotMark);
    EXPECT_EQ(g.arrowMark, e.arrowMark);
    std::size_t i = 0;
    for (const velta::MapPoint* p = &g.points; p; p = p->next.get(), ++i) {
      ASSERT_LT(i, e.points.size());
      EXPECT_EQ(p->x, e.points[i].x);
      EXPECT_EQ(p->y, e.points[i].y);
    }
    EXPECT_EQ(i, e.points.size());
  }
}

TEST(ShippedMapSets, EveryTaskIsChosenAndReadOnBothScreens) {
  const char* snapshots = std::getenv("VELTA_MAP_SNAPSHOTS");
  for (const std::string screen : {"EGA", "CGA"}) {
    SCOPED_TRACE(screen);
    const std::vector<Listed> listed = ListOrder(screen);
    ASSERT_EQ(listed.size(), 5u);
    std::string script;
    for (std::size_t i = 0; i < listed.size(); ++i)
      for (std::size_t j = 0; j < listed[i].set.tasks.size(); ++j) {
        const bool first = i == 0 && j == 0;
        if (first && snapshots) script += "snap " + screen + "-mapsets\n";
        script += Keys("PgUp", static_cast<int>(i));
        if (listed[i].set.tasks.size() == 1) continue;
        if (first && snapshots) script += "snap " + screen + "-tasks\n";
        script += Keys("PgUp", static_cast<int>(j));
      }
    std::vector<std::string> args = {screen, "--no-mouse"};
    if (snapshots) args.push_back(std::string("--snapshots=") + snapshots);

    int tasksRead = 0;
    std::size_t tasks = 0;
    for (const Listed& l : listed) tasks += l.set.tasks.size();
    const auto r = testing::RunGamePiece(args, script, [&] {
      for (const Listed& l : listed)
        for (const Task& task : l.set.tasks) {
          SCOPED_TRACE(task.name);
          ASSERT_TRUE(ChooseMapSet());
          EXPECT_EQ(ChosenMapSet(), l.name);
          EXPECT_EQ(MapSetTitle(), l.set.title);
          ASSERT_TRUE(ChooseTask());
          ASSERT_EQ(ChosenTask(), task.name);
          velta::MapCountryTable table;
          ASSERT_TRUE(velta::ReadCoordinateFile(table));
          CloseWaitWindow();
          ExpectSameCountries(table, maps::ReadCoordinateFile(task.name));
          ClearCountryTable(table);
          ++tasksRead;
        }
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tasksRead, static_cast<int>(tasks));
    EXPECT_TRUE(testing::TextsWith(r.trace, "Ошибка").empty());
  }
}

// Every country of every task, on the map as the game shows it: marked,
// its arrow taken off and put back, and unmarked; the screen is then the
// same to the byte as before, and the mark did show.
TEST(ShippedMapSets, MarkingAndUnmarkingEveryCountryLeavesTheScreenAsItWas) {
  for (const std::string screen : {"EGA", "CGA"}) {
    SCOPED_TRACE(screen);
    const std::vector<Listed> listed = ListOrder(screen);
    int marked = 0;
    const auto r = testing::RunGamePiece({screen, "--no-mouse"}, EveryTask(listed), [&] {
      BeginImageGame();
      for (const Listed& l : listed)
        for (const Task& task : l.set.tasks) {
          SCOPED_TRACE(task.name);
          ASSERT_TRUE(ChooseMapSet() && ChooseTask() && LoadMap());
          const std::vector<Byte> before = Screen();
          for (Word n = 1; n <= ImageGame().map.count; ++n) {
            SCOPED_TRACE(ToUtf8(velta::MapCountryAt(n).name));
            MarkCountry(n, 0);
            EXPECT_NE(Screen(), before) << "nothing marked";
            UnmarkCountry(n, 1);
            MarkCountry(n, 1);
            UnmarkCountry(n, 0);
            ASSERT_EQ(Screen(), before);
            ++marked;
          }
        }
    });
    EXPECT_EQ(r.status, 0) << r.err;
    std::size_t countries = 0;
    for (const Listed& l : listed)
      for (const Task& task : l.set.tasks) countries += maps::ReadCoordinateFile(task.name).countries.size();
    EXPECT_EQ(marked, static_cast<int>(countries));
  }
}

// A whole game on a shipped task, by keys, as in the tests of the image
// game: a first run that always takes the first name shows the questions,
// a second answers them by a pattern (every third wrong) and then looks at
// the last missed country in the review.
TEST(ShippedMapSets, AWholeGameAsksEveryCountryOnceAndReviewsTheMissed) {
  using namespace testing::imagegame;
  const struct {
    const char* screen;
    const char* title;
    bool hard;
  } cases[] = {{"EGA", "Азия", true}, {"CGA", "Европа", false}, {"EGA", "Южная Америка", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.title);
    const std::vector<Listed> listed = ListOrder(k.screen);
    const auto set = std::find_if(listed.begin(), listed.end(), [&](const Listed& l) { return ToUtf8(l.set.title) == k.title; });
    ASSERT_NE(set, listed.end());
    std::vector<std::string> names;
    for (const auto& c : maps::ReadCoordinateFile(set->set.tasks.at(0).name).countries) names.push_back(ToUtf8(c.name));
    std::string start = "key Enter\nkey Enter\n" + Keys("PgUp", static_cast<int>(set - listed.begin()));
    if (set->set.tasks.size() > 1) start += "key Enter\n";
    start += k.hard ? "key Right\nkey Enter\n" : "key Enter\n";
    const std::string leave = "key Esc\nkey Esc\nkey j\n";
    const std::vector<std::string> args = {k.screen, "--no-mouse"};

    std::string probe = start;
    for (std::size_t i = 0; i < names.size(); ++i) probe += "key Enter\nkey Enter\n";
    const auto first = platform::RunInProcess(VeltaProgram(), args, probe + "key Enter\nkey Esc\n" + leave);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<Question> questions = QuestionsOf(first.trace, names);
    ASSERT_EQ(questions.size(), names.size());
    std::vector<std::string> asked;
    for (const Question& q : questions) asked.push_back(q.asked);
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> all = names;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(asked, all) << "each country once";

    std::string script = start;
    std::vector<bool> missed(names.size(), false);
    for (std::size_t i = 0; i < questions.size(); ++i) {
      const bool right = i % 3 != 2;
      script += Answer(k.hard, questions[i], names, right);
      if (!right) missed[IndexOf(names, questions[i].asked)] = true;
    }
    std::vector<std::string> missedInOrder;
    for (std::size_t n = 0; n < names.size(); ++n)
      if (missed[n]) missedInOrder.push_back(names[n]);
    script += "key Enter\nkey PgDn\nkey Enter\nwait 500\nkey Enter\nkey Esc\n";
    const auto r = platform::RunInProcess(VeltaProgram(), args, script + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    const int wrong = static_cast<int>(missedInOrder.size());
    const int right = static_cast<int>(names.size()) - wrong;
    EXPECT_EQ(testing::TextsWith(r.trace, kRight).size(), static_cast<std::size_t>(right));
    EXPECT_EQ(testing::TextsWith(r.trace, kWrong).size(), static_cast<std::size_t>(wrong));
    EXPECT_EQ(testing::TextsWith(r.trace, "Веpно: " + std::to_string(right) + "  Невеpно: " + std::to_string(wrong)).size(), 1u);
    // The first rows, then the last ones after PgDn.
    EXPECT_EQ(NamesListedAfter(r.trace, "Упущено", names), missedInOrder);
    EXPECT_EQ(testing::TextsWith(r.trace, "Нажми ◄─┘").size(), names.size() + 2) << "every verdict, the score, one look";
  }
}

}  // namespace
}  // namespace velta::maps
