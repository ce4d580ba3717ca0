// The shipped map set and coordinate files, read by the game's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/codepage.h"
#include "tests/maps/map_data.h"

namespace velta::maps {
namespace {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// Width and height from a PCX header.
std::optional<PictureSize> PcxSize(const std::string& file) {
  auto bytes = ReadFile(DataPath(file));
  if (!bytes || bytes->size() < 128) return std::nullopt;
  auto word = [&](int at) {
    return static_cast<unsigned char>((*bytes)[at]) | static_cast<unsigned char>((*bytes)[at + 1]) << 8;
  };
  return PictureSize{word(8) - word(4) + 1, word(10) - word(6) + 1};
}

// Whether a member state of the names table belongs on the map set's region.
bool OnMap(const std::string& mapSet, const Member& m) {
  const std::string region = mapSet.substr(3);
  if (region == "AFR") return m.region == "Africa";
  if (region == "ASI") return m.region == "Asia";
  if (region == "EUR") return m.region == "Europe";
  if (region == "SAM") return m.region == "Americas" && m.subregion == "South America";
  if (region == "NAM") return m.region == "Americas" && m.subregion != "South America";
  return false;
}

class MapSetFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(MapSetFiles, MapSetFileIsOfferedForItsScreenWithItsTasks) {
  const std::string name = GetParam();
  auto bytes = ReadFile(DataPath(name + ".KAR"));
  ASSERT_TRUE(bytes) << name;
  TextLines raw = SplitCrLf(*bytes);
  EXPECT_TRUE(raw.wellFormed) << "lines must end with CR LF";
  for (const std::string& line : raw.lines) EXPECT_LE(line.size(), 79u) << line;

  auto set = ReadMapSet(name);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->screen, name.substr(0, 3));
  EXPECT_FALSE(set->title.empty());
  EXPECT_TRUE(set->line3.empty() || set->line3[0] != '*') << "the map set would be refused";
  ASSERT_FALSE(set->tasks.empty());
  std::set<std::string> seen;
  for (const Task& task : set->tasks) {
    EXPECT_FALSE(task.name.empty());
    EXPECT_LE(task.name.size(), 8u);
    EXPECT_EQ(task.name[0], name[0]) << "a task's files belong to one screen type";
    EXPECT_FALSE(task.title.empty()) << task.name;
    EXPECT_TRUE(seen.insert(task.name).second) << task.name << " twice";
    EXPECT_TRUE(ReadFile(DataPath(task.name + ".KOR"))) << task.name << ".KOR missing";
  }
  EXPECT_TRUE(PcxSize(name + ".PCX")) << name << ".PCX missing";
}

TEST_P(MapSetFiles, CoordinateFilesAreReadAndKeepTheirLimits) {
  const std::string name = GetParam();
  auto set = ReadMapSet(name);
  ASSERT_TRUE(set);
  auto picture = PcxSize(name + ".PCX");
  ASSERT_TRUE(picture);
  std::optional<std::pair<int, int>> window;
  for (const Task& task : set->tasks) {
    SCOPED_TRACE(task.name);
    auto raw = ReadFile(DataPath(task.name + ".KOR"));
    ASSERT_TRUE(raw);
    EXPECT_TRUE(SplitCrLf(*raw).wellFormed);
    CoordinateFile f = ReadCoordinateFile(task.name);
    ASSERT_EQ(f.error, "");
    // One map window for every task of the map set.
    if (!window) window = {f.windowWidth, f.windowHeight};
    EXPECT_EQ(std::make_pair(f.windowWidth, f.windowHeight), *window);
    EXPECT_GE(f.countries.size(), 3u);
    EXPECT_LE(f.countries.size(), 50u);
    std::set<std::string> names;
    for (const MapCountry& c : f.countries) {
      SCOPED_TRACE(ToUtf8(c.name));
      EXPECT_FALSE(c.name.empty());
      EXPECT_LE(c.name.size(), 24u);
      EXPECT_LE(c.lineLength, 255u);
      EXPECT_NE(c.groups, 0u);
      EXPECT_TRUE(names.insert(c.name).second) << "twice";
      for (const MapPoint& p : c.points) {
        EXPECT_GE(p.x, f.pictureX);
        EXPECT_GE(p.y, f.pictureY);
        EXPECT_LT(p.x, f.pictureX + picture->width);
        EXPECT_LT(p.y, f.pictureY + picture->height);
      }
    }
  }
}

// The easy mode draws two wrong answers from the countries that share a
// group with the asked one, or from all grouped countries when fewer than
// three share one; the drawing would never end without two candidates.
TEST_P(MapSetFiles, EasyModeAlwaysFindsTwoWrongAnswers) {
  auto set = ReadMapSet(GetParam());
  ASSERT_TRUE(set);
  for (const Task& task : set->tasks) {
    CoordinateFile f = ReadCoordinateFile(task.name);
    ASSERT_EQ(f.error, "") << task.name;
    for (const MapCountry& a : f.countries) {
      const auto k = std::count_if(f.countries.begin(), f.countries.end(),
                                   [&](const MapCountry& n) { return (n.groups & a.groups) != 0; });
      const unsigned mask = k <= 2 ? 0xFF : a.groups;
      const auto candidates = std::count_if(f.countries.begin(), f.countries.end(), [&](const MapCountry& n) {
        return &n != &a && (n.groups & mask) != 0;
      });
      EXPECT_GE(candidates, 2) << task.name << " " << ToUtf8(a.name);
    }
  }
}

// Every member state of the region is asked in some task, under the name
// that the facts files use; no task but the capitals asks anything else.
TEST_P(MapSetFiles, TasksAskTheRegionsMemberStatesByTheirNames) {
  const std::string name = GetParam();
  const std::vector<Member> table = ReadNamesTable();
  ASSERT_FALSE(table.empty()) << "names table missing";
  std::set<std::string> region;
  for (const Member& m : table)
    if (OnMap(name, m)) region.insert(m.name);
  ASSERT_FALSE(region.empty());
  auto set = ReadMapSet(name);
  ASSERT_TRUE(set);
  std::set<std::string> asked;
  for (const Task& task : set->tasks) {
    if (KindOf(task.name) == TaskKind::Capitals) continue;
    for (const MapCountry& c : ReadCoordinateFile(task.name).countries) {
      EXPECT_TRUE(region.count(c.name)) << task.name << ": " << ToUtf8(c.name) << " is not a member of the region";
      asked.insert(c.name);
    }
  }
  for (const std::string& member : region) EXPECT_TRUE(asked.count(member)) << ToUtf8(member) << " never asked";
}

// The whole region is one task when it has at most 50 countries; the same
// country keeps its marker and points in every task of a map set that asks
// countries.
TEST_P(MapSetFiles, ACountryIsTheSameInEveryTask) {
  auto set = ReadMapSet(GetParam());
  ASSERT_TRUE(set);
  std::map<std::string, MapCountry> first;
  std::size_t largest = 0;
  for (const Task& task : set->tasks) {
    if (KindOf(task.name) == TaskKind::Capitals) continue;
    CoordinateFile f = ReadCoordinateFile(task.name);
    largest = std::max(largest, f.countries.size());
    for (const MapCountry& c : f.countries) {
      auto [it, fresh] = first.emplace(c.name, c);
      if (fresh) continue;
      EXPECT_EQ(it->second.groups, c.groups) << ToUtf8(c.name);
      EXPECT_EQ(it->second.dotMark, c.dotMark) << ToUtf8(c.name);
      EXPECT_EQ(it->second.arrowMark, c.arrowMark) << ToUtf8(c.name);
      ASSERT_EQ(it->second.points.size(), c.points.size()) << ToUtf8(c.name);
      for (std::size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_EQ(it->second.points[i].x, c.points[i].x);
        EXPECT_EQ(it->second.points[i].y, c.points[i].y);
      }
    }
  }
  if (first.size() <= 50) {
    EXPECT_EQ(largest, first.size()) << "the whole region fits in one task";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapSetFiles, ::testing::ValuesIn(MapSetNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace velta::maps
