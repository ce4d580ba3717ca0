// Every shipped map set and task as the game chooses and reads them, on
// both screens: the game's coordinate reader agrees with the rules of the
// tests' own reader. With VELTA_MAP_SNAPSHOTS=DIR the map set list and the
// task list of each screen are written there as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/image/coordinate_file.h"
#include "game/image/mapset_choice.h"
#include "platform/codepage.h"
#include "tests/maps/map_data.h"
#include "tests/support/game_run.h"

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
    EXPECT_EQ(tasksRead, 23);
    EXPECT_TRUE(testing::TextsWith(r.trace, "Ошибка").empty());
  }
}

}  // namespace
}  // namespace velta::maps
