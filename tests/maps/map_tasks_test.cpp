// The capitals and topic tasks of the shipped map sets: capitals are dots on
// their own countries at the names the facts files give them, topics hold
// exactly the countries that the facts single out, and every such task
// plays a whole game in each mode on both screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

#include "game/velta_main.h"
#include "platform/codepage.h"
#include "platform/run.h"
#include "tests/maps/map_data.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/game_run.h"
#include "tests/support/image_questions.h"
#include "tests/support/png_reader.h"

namespace velta::maps {
namespace {

// The facts of one country that tasks are drawn from (code page 866 texts).
struct Facts {
  std::string capital;  // without its bracketed note
  bool coast = false;
  bool noLandBorders = false;
  double area = 0;  // km²
  std::vector<std::string> neighbours;
};

double AreaOf(const std::string& fact) {
  std::string digits;
  for (char c : fact.substr(0, fact.find(FromUtf8(" кв. км")))) {
    if (c == ',') digits += '.';
    else if (c >= '0' && c <= '9') digits += c;
  }
  return std::stod(digits);
}

// Every country of the shipped facts files, by name.
const std::map<std::string, Facts>& AllFacts() {
  static const std::map<std::string, Facts> all = [] {
    std::map<std::string, Facts> out;
    for (const char* file : {"AFRIKA.FAK", "AMERIKA.FAK", "ASIEN.FAK", "EUROPA.FAK"}) {
      const std::vector<std::string> lines = SplitCrLf(ReadFile(DataPath(file)).value_or("")).lines;
      std::size_t i = 2;
      while (i < lines.size()) {
        const std::string name = lines[i++];
        Facts f;
        while (i < lines.size() && lines[i] == "*") {
          const std::string label = lines[i + 1];
          std::string value = lines[i + 4];
          i += 5;
          if (i < lines.size() && lines[i].rfind("*", 0) != 0) value += " " + lines[i++];
          if (label == FromUtf8("Столица")) f.capital = value.substr(0, value.find(" ("));
          if (label == FromUtf8("Выход к морю")) f.coast = value == FromUtf8("есть");
          if (label == FromUtf8("Площадь")) f.area = AreaOf(value);
          if (label == FromUtf8("Соседи")) {
            f.noLandBorders = value == FromUtf8("сухопутных границ нет");
            const std::size_t more = value.find(FromUtf8(" и ещё "));
            if (more != std::string::npos) value = value.substr(0, more);
            for (std::size_t at = 0; !f.noLandBorders && at < value.size();) {
              std::size_t comma = value.find(',', at);
              if (comma == std::string::npos) comma = value.size();
              std::string n = value.substr(at, comma - at);
              n.erase(0, n.find_first_not_of(' '));
              n.erase(n.find_last_not_of(' ') + 1);
              if (!n.empty()) f.neighbours.push_back(n);
              at = comma + 1;
            }
          }
        }
        if (i < lines.size() && lines[i] == "**") ++i;
        out[name] = f;
      }
    }
    return out;
  }();
  return all;
}

// Capitals whose name is too long for a line, in their short form.
const std::map<std::string, std::string>& ShortForms() {
  static const std::map<std::string, std::string> forms = {
      {FromUtf8("Шри-Джаяварденепура-Котте"), FromUtf8("Котте")}};
  return forms;
}

bool Ega(const std::string& mapSet) { return mapSet.rfind("EGA", 0) == 0; }

// A pixel's height over its width as the screen shows it at 4:3.
double Aspect(const std::string& mapSet) { return Ega(mapSet) ? (3.0 / 350) / (4.0 / 640) : (3.0 / 200) / (4.0 / 640); }

// The member states on the map set's region, by name.
std::map<std::string, Member> RegionMembers(const std::string& mapSet) {
  const std::string region = mapSet.substr(3);
  std::map<std::string, Member> out;
  for (const Member& m : ReadNamesTable()) {
    const bool on = (region == "AFR" && m.region == "Africa") || (region == "ASI" && m.region == "Asia") ||
                    (region == "EUR" && m.region == "Europe") ||
                    (region == "SAM" && m.region == "Americas" && m.subregion == "South America") ||
                    (region == "NAM" && m.region == "Americas" && m.subregion != "South America");
    if (on) out[m.name] = m;
  }
  return out;
}

// The countries of the map set's region tasks, by name.
std::map<std::string, MapCountry> RegionCountries(const MapSet& set) {
  std::map<std::string, MapCountry> out;
  for (const Task& task : set.tasks)
    if (KindOf(task.name) == TaskKind::Region)
      for (const MapCountry& c : ReadCoordinateFile(task.name).countries) out.emplace(c.name, c);
  return out;
}

// The "{capital: country}" comments of a capitals file.
std::map<std::string, std::string> CapitalsComments(const std::string& task) {
  std::map<std::string, std::string> out;
  for (const std::string& line : SplitCrLf(ReadFile(DataPath(task + ".KOR")).value_or("")).lines) {
    const std::size_t colon = line.find(": ");
    if (line.size() > 2 && line[0] == '{' && line.back() == '}' && colon != std::string::npos &&
        line.find(',') == std::string::npos)
      out[line.substr(1, colon - 1)] = line.substr(colon + 2, line.size() - colon - 3);
  }
  return out;
}

// The members of each union of the unions table (union, iso3, since), by
// the topic code that asks them.
std::map<std::string, std::set<std::string>> UnionMembers() {
  const std::map<std::string, std::string> codes = {{"EU", "EU"}, {"ASEAN", "AS"}};
  std::map<std::string, std::set<std::string>> out;
  const std::vector<std::string> lines = SplitCrLf(ReadFile(VELTA_UNIONS_TABLE).value_or("")).lines;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const std::size_t tab = l.find('\t');
    if (tab == std::string::npos) continue;
    const auto code = codes.find(l.substr(0, tab));
    if (code != codes.end()) out[code->second].insert(l.substr(tab + 1, l.find('\t', tab + 1) - tab - 1));
  }
  return out;
}

class MapSetTasks : public ::testing::TestWithParam<std::string> {};

// Regions first, then capitals, then topics; a title fits the task list
// beside the map set list.
TEST_P(MapSetTasks, TasksComeInOrderOfTheirKind) {
  auto set = ReadMapSet(GetParam());
  ASSERT_TRUE(set);
  std::set<TaskKind> kinds;
  for (std::size_t i = 0; i < set->tasks.size(); ++i) {
    const Task& task = set->tasks[i];
    kinds.insert(KindOf(task.name));
    EXPECT_LE(task.title.size(), 30u) << task.name;
    if (i > 0) {
      EXPECT_LE(KindOf(set->tasks[i - 1].name), KindOf(task.name)) << task.name;
    }
  }
  EXPECT_EQ(kinds.size(), 3u);
}

// Every capital is a dot on its own country (where the map shows any pixel
// of it; else the country's own dot), named as the facts files name it,
// with its country's group code; the dots of a task stand apart; every
// member state's capital is asked exactly once.
TEST_P(MapSetTasks, CapitalsAreDotsOnTheirOwnCountries) {
  const std::string name = GetParam();
  auto set = ReadMapSet(name);
  ASSERT_TRUE(set);
  auto raster = ReadIdRaster(name);
  ASSERT_TRUE(raster);
  const std::map<std::string, MapCountry> countries = RegionCountries(*set);
  const std::map<std::string, Member> members = RegionMembers(name);
  std::map<std::string, int> asked;
  for (const Task& task : set->tasks) {
    if (KindOf(task.name) != TaskKind::Capitals) continue;
    SCOPED_TRACE(task.name);
    const CoordinateFile f = ReadCoordinateFile(task.name);
    ASSERT_EQ(f.error, "");
    const auto countryOf = CapitalsComments(task.name);
    for (const MapCountry& c : f.countries) {
      SCOPED_TRACE(ToUtf8(c.name));
      ASSERT_TRUE(countryOf.count(c.name)) << "no comment names its country";
      const std::string& country = countryOf.at(c.name);
      ASSERT_TRUE(countries.count(country) && members.count(country)) << ToUtf8(country);
      ++asked[country];
      const auto facts = AllFacts().find(country);
      std::string capital = facts != AllFacts().end() ? facts->second.capital : members.at(country).capital;
      if (ShortForms().count(capital)) capital = ShortForms().at(capital);
      EXPECT_EQ(c.name, capital);
      EXPECT_LE(c.name.size(), 24u);
      EXPECT_TRUE(c.dotMark && c.arrowMark && !c.fillMark);
      EXPECT_EQ(c.groups, countries.at(country).groups);
      ASSERT_EQ(c.points.size(), 1u);
      const MapPoint p = c.points[0];
      // The dot's centre, 2 pixels right of and above its point.
      const int id = raster->At(p.x + 2, raster->height - 1 - (p.y + 2));
      const auto entry = raster->legend.find(id);
      if (entry == raster->legend.end() || entry->second.name != country) {
        int own = 0;
        for (const auto& [n, e] : raster->legend)
          if (e.name == country) own = n;
        EXPECT_EQ(std::count(raster->ids.begin(), raster->ids.end(), own), 0) << "the dot is off its country";
        EXPECT_EQ(p.x, countries.at(country).points[0].x);
        EXPECT_EQ(p.y, countries.at(country).points[0].y);
      }
      for (const MapCountry& o : f.countries) {
        if (&o != &c) {
          EXPECT_GE(std::hypot(o.points[0].x - p.x, (o.points[0].y - p.y) * Aspect(name)), 7.0) << ToUtf8(o.name);
        }
      }
    }
  }
  for (const auto& [country, m] : members) EXPECT_EQ(asked[country], 1) << ToUtf8(country);
}

// A topic holds exactly the countries on the map that the facts (or the
// unions table) single out; every topic with at least three of them is
// offered.
TEST_P(MapSetTasks, TopicsHoldWhatTheFactsSay) {
  const std::string name = GetParam();
  auto set = ReadMapSet(name);
  ASSERT_TRUE(set);
  const std::map<std::string, Member> members = RegionMembers(name);
  const std::map<std::string, std::string> neighboursOf = {
      {"AFR", "ДР Конго"}, {"ASI", "Китай"}, {"EUR", "Германия"}, {"NAM", "Гватемала"}, {"SAM", "Бразилия"}};
  const std::string centre = FromUtf8(neighboursOf.at(name.substr(3)));
  const Facts& of = AllFacts().at(centre);
  const std::size_t count = members.size() >= 20 ? 10 : 5;
  std::vector<std::pair<double, std::string>> byArea;
  for (const auto& [n, m] : members)
    if (AllFacts().count(n)) byArea.emplace_back(AllFacts().at(n).area, n);
  std::sort(byArea.begin(), byArea.end());

  std::map<std::string, std::set<std::string>> expected;  // topic code → countries
  const auto unions = UnionMembers();
  ASSERT_EQ(unions.size(), 2u) << "unions table";
  for (const auto& [n, m] : members)
    for (const auto& [code, isos] : unions)
      if (isos.count(m.iso3)) expected[code].insert(n);
  for (const auto& [n, m] : members) {
    const auto it = AllFacts().find(n);
    if (it == AllFacts().end()) continue;
    const Facts& f = it->second;
    if (!f.coast) expected["LA"].insert(n);
    if (f.noLandBorders) expected["IS"].insert(n);
    const bool near = std::count(of.neighbours.begin(), of.neighbours.end(), n) ||
                      std::count(f.neighbours.begin(), f.neighbours.end(), centre);
    if (near && n != centre) expected["NB"].insert(n);
  }
  std::set<std::string> offered;
  for (const Task& task : set->tasks) {
    if (KindOf(task.name) != TaskKind::Topic) continue;
    SCOPED_TRACE(task.name);
    const std::string code = task.name.substr(5);
    offered.insert(code);
    std::set<std::string> holds, withFacts;
    for (const MapCountry& c : ReadCoordinateFile(task.name).countries) {
      EXPECT_TRUE(members.count(c.name)) << ToUtf8(c.name);
      holds.insert(c.name);
      if (AllFacts().count(c.name)) withFacts.insert(c.name);
    }
    if (code == "BG" || code == "SM") {
      // The largest or smallest `count`; a member without facts counts
      // among the smallest only.
      EXPECT_EQ(holds.size(), count);
      const std::size_t own = code == "BG" ? count : withFacts.size();
      std::set<std::string> ends;
      for (std::size_t i = 0; i < own; ++i) ends.insert(code == "BG" ? byArea[byArea.size() - 1 - i].second : byArea[i].second);
      EXPECT_EQ(withFacts, ends);
      if (code == "BG") {
        EXPECT_EQ(withFacts, holds);
      }
    } else if (unions.count(code)) {
      EXPECT_EQ(holds, expected[code]);
    } else {
      ASSERT_TRUE(expected.count(code)) << "unknown topic";
      EXPECT_EQ(withFacts, expected[code]);
    }
  }
  for (const auto& [code, list] : expected)
    if (list.size() >= 3) {
      EXPECT_TRUE(offered.count(code)) << code << " not offered";
    }
  if (members.size() >= 6) {
    EXPECT_TRUE(offered.count("BG") && offered.count("SM"));
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapSetTasks, ::testing::ValuesIn(MapSetNames()),
                         [](const auto& info) { return info.param; });

// The map sets of a screen in the order of the game's list.
std::vector<std::string> ListOrder(const std::string& screen) {
  std::vector<std::pair<std::string, std::string>> listed;
  for (const std::string& name : MapSetNames())
    if (name.rfind(screen, 0) == 0) listed.emplace_back(ReadMapSet(name)->title, name);
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> out;
  for (auto& [title, name] : listed) out.push_back(name);
  return out;
}

std::string Downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "key Down\n";
  return keys;
}

enum class Mode { Easy, Hard, Training };

struct GameCase {
  std::string mapSet;
  Mode mode;
};

void PrintTo(const GameCase& k, std::ostream* os) {
  const char* mode[] = {"easy", "hard", "training"};
  *os << k.mapSet << ", " << mode[static_cast<int>(k.mode)];
}

class NewTaskGames : public ::testing::TestWithParam<GameCase> {};

// Where the map window's interior begins on the 640×350 screen: the map
// window's picture coordinates plus this are screen coordinates.
constexpr int kInteriorX = 8;
constexpr int kInteriorY = 25;
constexpr std::uint32_t kHighlight = 0xFF5555;

// Every capitals and topic task, played whole: every line asked once, the
// verdicts and the score agree with the answers (every third wrong), the
// easy mode offers the right name and two of the task's names of its group;
// on the 640×350 screen the asked country or capital is the one marked.
// The training lists every name and shows each.
TEST_P(NewTaskGames, EveryNewTaskPlaysToItsScore) {
  using namespace testing::imagegame;
  const GameCase k = GetParam();
  const std::string screen = k.mapSet.substr(0, 3);
  const std::vector<std::string> order = ListOrder(screen);
  const int setAt = static_cast<int>(std::find(order.begin(), order.end(), k.mapSet) - order.begin());
  const MapSet set = ReadMapSet(k.mapSet).value();
  const std::vector<std::string> args = {screen, "--no-mouse"};
  const std::string leave = "key Esc\nkey Esc\nkey j\n";
  int played = 0;
  for (std::size_t j = 0; j < set.tasks.size(); ++j) {
    const Task& task = set.tasks[j];
    if (KindOf(task.name) == TaskKind::Region) continue;
    SCOPED_TRACE(task.name);
    const CoordinateFile f = ReadCoordinateFile(task.name);
    std::vector<std::string> names;
    for (const MapCountry& c : f.countries) names.push_back(ToUtf8(c.name));
    std::string start = "key Enter\nkey Enter\nkey PgUp\n" + Downs(setAt) + "key Enter\nkey PgUp\n" +
                        Downs(static_cast<int>(j)) + "key Enter\n";
    if (k.mode == Mode::Training) {
      std::string script = start + "key Right\nkey Right\nkey Enter\n";
      for (std::size_t i = 0; i < names.size(); ++i)
        script += "key PgUp\n" + Downs(static_cast<int>(i)) + "key Enter\nwait 100\nkey Enter\n";
      const auto r = platform::RunInProcess(VeltaProgram(), args, script + "key Esc\n" + leave);
      ASSERT_EQ(r.status, 0) << r.err;
      std::vector<std::string> listed = NamesListedAfter(r.trace, "Все", names);
      std::sort(listed.begin(), listed.end());
      std::vector<std::string> all = names;
      std::sort(all.begin(), all.end());
      EXPECT_EQ(listed, all);
      EXPECT_TRUE(testing::TextsWith(r.trace, "Ошибка").empty());
      ++played;
      continue;
    }
    const bool hard = k.mode == Mode::Hard;
    start += hard ? "key Right\nkey Enter\n" : "key Enter\n";
    // A first run that always takes the first name shows the questions (it
    // ends when its script does).
    std::string probe = start;
    for (std::size_t i = 0; i < names.size(); ++i) probe += "key Enter\nkey Enter\n";
    const auto first = platform::RunInProcess(VeltaProgram(), args, probe);
    const std::vector<Question> questions = QuestionsOf(first.trace, names);
    ASSERT_EQ(questions.size(), names.size());
    std::vector<std::string> asked;
    for (const Question& q : questions) asked.push_back(q.asked);
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> all = names;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(asked, all) << "each once";
    if (!hard)
      for (const Question& q : questions) {
        ASSERT_EQ(q.offered.size(), 3u) << q.asked;
        EXPECT_TRUE(std::count(q.offered.begin(), q.offered.end(), q.asked)) << q.asked;
        const unsigned groups = f.countries[IndexOf(names, q.asked)].groups;
        const auto sharing = std::count_if(f.countries.begin(), f.countries.end(),
                                           [&](const MapCountry& c) { return (c.groups & groups) != 0; });
        for (const std::string& o : q.offered) {
          ASSERT_LT(IndexOf(names, o), static_cast<int>(names.size())) << o;
          if (sharing > 2) {
            EXPECT_NE(f.countries[IndexOf(names, o)].groups & groups, 0u) << q.asked << ": " << o;
          }
        }
      }

    testing::TempDir snaps;
    std::vector<std::string> snapArgs = args;
    const bool look = screen == "EGA";
    if (look) snapArgs.push_back("--snapshots=" + snaps.path());
    std::string script = start;
    int wrong = 0;
    for (std::size_t i = 0; i < questions.size(); ++i) {
      if (look) script += "snap q" + std::to_string(i) + "\n";
      const bool right = i % 3 != 2;
      wrong += right ? 0 : 1;
      script += Answer(hard, questions[i], names, right);
    }
    const auto r = platform::RunInProcess(VeltaProgram(), snapArgs, script + "key Enter\nkey Esc\n" + leave);
    ASSERT_EQ(r.status, 0) << r.err;
    const int right = static_cast<int>(names.size()) - wrong;
    EXPECT_EQ(testing::TextsWith(r.trace, kRight).size(), static_cast<std::size_t>(right));
    EXPECT_EQ(testing::TextsWith(r.trace, kWrong).size(), static_cast<std::size_t>(wrong));
    EXPECT_EQ(testing::TextsWith(r.trace, "Веpно: " + std::to_string(right) + "  Невеpно: " + std::to_string(wrong)).size(), 1u);
    if (look)
      for (std::size_t i = 0; i < questions.size(); ++i) {
        const auto shot = testing::ReadSnapshot(snaps / ("q" + std::to_string(i) + ".png"));
        ASSERT_TRUE(shot);
        const MapCountry& c = f.countries[IndexOf(names, questions[i].asked)];
        const int dx = c.dotMark ? 2 : 0;
        EXPECT_EQ(shot->At(kInteriorX + c.points[0].x + dx, kInteriorY + c.points[0].y + dx), kHighlight)
            << questions[i].asked << " is not the one marked";
      }
    ++played;
  }
  EXPECT_GT(played, 0);
}

std::vector<GameCase> AllGameCases() {
  std::vector<GameCase> cases;
  for (const std::string& name : MapSetNames())
    for (Mode m : {Mode::Easy, Mode::Hard, Mode::Training}) cases.push_back({name, m});
  return cases;
}

std::string GameCaseName(const ::testing::TestParamInfo<GameCase>& info) {
  const char* mode[] = {"Easy", "Hard", "Training"};
  return info.param.mapSet + mode[static_cast<int>(info.param.mode)];
}

INSTANTIATE_TEST_SUITE_P(Shipped, NewTaskGames, ::testing::ValuesIn(AllGameCases()), GameCaseName);

}  // namespace
}  // namespace velta::maps
