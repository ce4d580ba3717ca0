// The coordinate file read into the country table, without the screen.
#include "game/image/coordinate_reader.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "lib/data/sortedlist.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using Points = std::vector<std::pair<int, int>>;

// The first point is part of the country itself and further ones hang on next, so the result has
// at least one entry, {0, 0} for a cleared country.
Points PointsOf(const MapCountry& c) {
  Points out;
  for (const MapPoint* p = &c.points; p; p = p->next.get()) out.emplace_back(p->x, p->y);
  return out;
}

// The first two characters are hexadecimal group digits, and a bad digit counts as 0, so "G1"
// gives 0x01. No mark means fill, "*" fill and arrow, "+" dot and arrow. Each number is read from
// the three characters after "x:" or "y:": "  1" and " -5" are good, "12 " and "+ 5" are not.
// Other words may stand between the points, but an x without a y is a fault.
TEST(CountryLine, GroupsMarksNameAndPoints) {
  const struct {
    const char* line;
    CoordinateFault fault;
    const char* name;
    int groups;
    bool fill, dot, arrow;
    Points points;
  } cases[] = {
      {"11 Франция x:120 y: 45", CoordinateFault::None, "Франция", 0x11, true, false, false, {{120, 45}}},
      {"04*Кипp x:501 y:112 x:498 y:120", CoordinateFault::None, "Кипp", 0x04, true, false, true,
       {{501, 112}, {498, 120}}},
      {"2F+Андорра x: 10 y:  5", CoordinateFault::None, "Андорра", 0x2F, false, true, true, {{10, 5}}},
      {"a0**  Мальта x:  1 y:  2", CoordinateFault::None, "Мальта", 0xA0, true, false, true, {{1, 2}}},
      {"G1Чад   x: -5 y:999 ", CoordinateFault::None, "Чад", 0x01, true, false, false, {{-5, 999}}},
      {"FF Кения x:  7 and more y: +8;x:  9 y: 10", CoordinateFault::None, "Кения", 0xFF, true, false, false,
       {{7, 8}, {9, 10}}},
      {"01 Конец x:  1 y: 2", CoordinateFault::None, "Конец", 0x01, true, false, false, {{1, 2}}},
      {"01 Бенин x:12 y:34", CoordinateFault::X, "Бенин", 0x01, true, false, false, {}},
      {"01 Бенин", CoordinateFault::X, "Бенин", 0x01, true, false, false, {}},
      {"01 Бенин x:  1", CoordinateFault::Y, "Бенин", 0x01, true, false, false, {}},
      {"01 Бенин x:  1 y:1a ", CoordinateFault::Y, "Бенин", 0x01, true, false, false, {}},
      {"01 Бенин x:  1 y:+ 5", CoordinateFault::Y, "Бенин", 0x01, true, false, false, {}},
      {"01 Бенин x:  1 y:  2 x:  3", CoordinateFault::Y, "Бенин", 0x01, true, false, false, {}},
      {"", CoordinateFault::X, "", 0, true, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    testing::GraphicsHost g;
    MapCountry country;
    EXPECT_EQ(ReadCountryLine(FromUtf8(c.line), country), c.fault);
    // Name, groups and marks are checked for faulty lines too, since they are read before the
    // points.
    EXPECT_EQ(ToUtf8(country.name), c.name);
    EXPECT_EQ(country.groups, c.groups);
    EXPECT_EQ(country.fillMark, c.fill);
    EXPECT_EQ(country.dotMark, c.dot);
    EXPECT_EQ(country.arrowMark, c.arrow);
    EXPECT_FALSE(country.asked);
    // After a fault the list may be half built, so the points are compared for good lines only.
    if (c.fault == CoordinateFault::None) {
      EXPECT_EQ(PointsOf(country), c.points);
    }
  }
}

// The limit covers the 25 characters after the group code, before the blank or mark is removed. A
// name right after the code therefore keeps 25 letters, one after a blank or "*" only 24.
TEST(CountryLine, NameKeepsAtMost25Characters) {
  testing::GraphicsHost g;
  const std::string letters(30, 'N');
  const struct {
    std::string line;
    std::size_t length;
  } cases[] = {{"01" + letters + " x:  1 y:  1", 25}, {"01 " + letters + " x:  1 y:  1", 24},
               {"01*" + letters + " x:  1 y:  1", 24}};
  for (const auto& c : cases) {
    MapCountry country;
    ASSERT_EQ(ReadCountryLine(c.line, country), CoordinateFault::None);
    EXPECT_EQ(country.name, std::string(c.length, 'N')) << c.line;
  }
}

// Gives each test a directory, a host on it and an empty table, and checks at the end that the
// heap is as full as before.
class CoordinateFile : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the host already exists; the heap is measured
  // after the sorted list is set up, so only later use counts.
  CoordinateFile() {
    InitSortedList();
    heapBefore = platform::TheHost().heap.Used();
  }
  // The table is emptied here, while the host that counts the heap still lives.
  ~CoordinateFile() override {
    ClearCountryTable(table);
    EXPECT_EQ(platform::TheHost().heap.Used(), heapBefore) << "every point and sorted text is given back";
  }

  // Writes the text in the DOS code page, opens it and reads it into the table. The file must open
  // without error, so a fault in the result comes from its contents.
  CoordinateReading Read(const std::string& utf8) {
    dir.Write("TASK.KOR", FromUtf8(utf8));
    platform::TextFile file(platform::TheHost().dos);
    file.Assign("TASK.KOR");
    file.Reset();
    EXPECT_EQ(file.IOResult(), 0);
    // A test may read several files, and the points of the previous one have to be given back
    // first.
    ClearCountryTable(table);
    const CoordinateReading r = ReadCountryTable(file, table);
    // After good and faulty files alike, the sorted list must be empty and the sort key must start
    // at the first character again, or the next user of the list would inherit old entries or a
    // shifted key.
    EXPECT_TRUE(SortedListEmpty());
    EXPECT_EQ(SortKeyStart(), 1);
    return r;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int n = 0; n < table.count; ++n) names.push_back(ToUtf8(table.countries[n].name));
    return names;
  }

  // The order of these members matters: setup takes the path from dir and g is built from setup.
  // In reverse, the table goes before the host and the directory last.
  testing::TempDir dir;
  testing::HostSetup setup{.dataDir = dir.path()};
  testing::GraphicsHost g{setup};
  MapCountryTable table;
  std::size_t heapBefore = 0;
};

// A small map: an island state with two parts, a "+" and a "*" country,
// comments and an empty line, numbers with blank lines and words after them.
constexpr const char* kSmallMap =
    "\r\n  0 pictureX\r\n0\r\n\r\n 400 width\r\n-300\r\n"
    "{ Countries of a small map }\r\n"
    "02 Бенин x: 40 y: 50\r\n"
    "\r\n"
    "01 Албания x: 10 y: 20\r\n"
    "04*Кипp x:501 y:112 x:498 y:120 x:  1 y:  2\r\n"
    "{04 Гвинея x: 90 y: 90}\r\n"
    "08+Гpенада x:300 y:  7\r\n"
    "08 Гвинея x: 80 y: 80\r\n";

TEST_F(CoordinateFile, CountriesComeInByteOrderOfTheirNames) {
  const CoordinateReading r = Read(kSmallMap);
  ASSERT_EQ(r.fault, CoordinateFault::None);
  EXPECT_EQ(table.layout.pictureX, 0);
  EXPECT_EQ(table.layout.pictureY, 0);
  EXPECT_EQ(table.layout.windowWidth, 400);
  // The sign is kept as read; the reader does not refuse a negative size.
  EXPECT_EQ(table.layout.windowHeight, -300);
  // The group code takes no part in the order; the Latin p of Гpенада sorts
  // before every Cyrillic letter.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Албания", "Бенин", "Гpенада", "Гвинея", "Кипp"}));
  const MapCountry& island = table.countries[4];
  // The points keep the order of the line.
  EXPECT_EQ(PointsOf(island), (Points{{501, 112}, {498, 120}, {1, 2}}));
  EXPECT_TRUE(island.fillMark && island.arrowMark && !island.dotMark);
  const MapCountry& small = table.countries[2];
  EXPECT_TRUE(small.dotMark && small.arrowMark && !small.fillMark);
  EXPECT_EQ(small.groups, 0x08);
  EXPECT_FALSE(table.countries[0].asked);
  // Five countries were read, so index 5 is the first free entry; free entries count as already
  // asked.
  EXPECT_TRUE(table.countries[5].asked) << "an unused entry";
}

TEST_F(CoordinateFile, ClearingFreesThePointsAndResetsEveryEntry) {
  ASSERT_EQ(Read(kSmallMap).fault, CoordinateFault::None);
  ClearCountryTable(table);
  // Measured against the state before the reading, so every chained point must be gone.
  EXPECT_EQ(platform::TheHost().heap.Used(), heapBefore);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.layout.windowWidth, 0);
  for (const MapCountry& c : table.countries) {
    EXPECT_EQ(c.name, "");
    EXPECT_TRUE(c.asked);
    EXPECT_FALSE(c.fillMark || c.dotMark || c.arrowMark || c.answeredRight);
    // The built-in first point remains and is set back to zero.
    EXPECT_EQ(PointsOf(c), (Points{{0, 0}}));
  }
}

// A bad header gives Io with the run-time code: 106 for text that is no 16-bit number, such as
// 40000, which is above 32767, and 100 when the file ends too early. Faults in the country lines
// leave the I/O result at 0, and a file without any country counts as a bad x.
TEST_F(CoordinateFile, FaultsOfTheFile) {
  const std::string header = "0\r\n0\r\n400\r\n300\r\n";
  const struct {
    const char* what;
    std::string text;
    CoordinateFault fault;
    int ioResult;
  } cases[] = {
      {"a word for a number", "0\r\nzero\r\n400\r\n300\r\n", CoordinateFault::Io, 106},
      {"a number beyond 16 bits", "0\r\n0\r\n40000\r\n300\r\n", CoordinateFault::Io, 106},
      {"three numbers", "0\r\n0\r\n400\r\n", CoordinateFault::Io, 100},
      {"an empty file", "", CoordinateFault::Io, 100},
      {"no body", header, CoordinateFault::X, 0},
      {"comments only", header + "{ a }\r\n\r\n{ b }\r\n", CoordinateFault::X, 0},
      {"a bad y among good lines", header + "01 Албания x: 10 y: 20\r\n01 Бенин x: 10 y:20 \r\n01 Чад x: 1 y:  2\r\n",
       CoordinateFault::Y, 0},
      {"a bad x", header + "01 Албания x:1 y: 20\r\n", CoordinateFault::X, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // In the case with three countries the field " 1 " of the last one ends in a blank as well,
    // yet the fault is Y: the earlier bad line decides.
    const CoordinateReading r = Read(c.text);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.ioResult, c.ioResult);
  }
}

// Lines "01 Land nn x: 10 y: 10", n of them.
std::string Countries(int n) {
  std::string body = "0\r\n0\r\n400\r\n300\r\n";
  // Numbers from 101 on all have three digits, so byte order equals numeric order and the 50th
  // name is "Land 150". The second point makes each country use the heap.
  for (int i = 1; i <= n; ++i) body += "01 Land " + std::to_string(100 + i) + " x: 10 y: 10 x: 20 y: 20\r\n";
  return body;
}

TEST_F(CoordinateFile, FiftyCountriesFitAndAFiftyFirstMakesTheFileFaulty) {
  ASSERT_EQ(Read(Countries(50)).fault, CoordinateFault::None);
  EXPECT_EQ(table.count, 50);
  EXPECT_EQ(table.countries[49].name, "Land 150");
  // Too many countries give the same fault as a bad x, and the destructor then checks that the
  // abandoned reading left nothing on the heap.
  EXPECT_EQ(Read(Countries(51)).fault, CoordinateFault::X);
}

}  // namespace
}  // namespace velta
