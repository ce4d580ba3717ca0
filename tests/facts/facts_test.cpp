// The shipped facts files of the data game: loaded by the game's loader and
// checked against every limit of the file, the game's screen and the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <tuple>

#include "driver/picture.h"
#include "facts_screen.h"
#include "lib/data/factsfile.h"
#include "platform/codepage.h"
#include "tests/support/graphics_host.h"

namespace velta::facts_check {
namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = VELTA_SOURCE_DATA_DIR;
const fs::path kNamesTable = kDataDir / ".." / "tools" / "countries" / "countries.tsv";
// The land borders of the maps' atlas, written by the maps generator.
const fs::path kBordersTable = kDataDir / ".." / "tools" / "countries" / "borders.tsv";
// Real land borders too small for that atlas (Kazungula, Ceuta and Melilla),
// each with its reason.
const fs::path kExtraBordersTable = kDataDir / ".." / "tools" / "countries" / "borders_extra.tsv";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<driver::Image> ReadPicture(const fs::path& path, std::string* why) {
  const std::string bytes = ReadBytes(path);
  if (bytes.empty()) {
    *why = "missing or empty";
    return std::nullopt;
  }
  return driver::ReadPcx({reinterpret_cast<const Byte*>(bytes.data()), bytes.size()}, why);
}

std::string Utf8(const std::string& cp866) { return velta::ToUtf8(cp866); }

// The screen geometry the checks rely on.

TEST(FactsScreen, WindowsOfTheFactsTurnOnBothScreens) {
  struct Expect {
    ScreenKind screen;
    Rect factsInner, headingInner;
  };
  for (const Expect& e : {Expect{EgaScreen(), {184, 631, 53, 290}, {1, 638, 308, 348}},
                          Expect{CgaScreen(), {184, 631, 32, 167}, {1, 638, 179, 198}}}) {
    SCOPED_TRACE(e.screen.name);
    const Rect inner = FactsWindowInner(e.screen);
    EXPECT_EQ(std::tie(inner.x1, inner.x2, inner.y1, inner.y2),
              std::tie(e.factsInner.x1, e.factsInner.x2, e.factsInner.y1, e.factsInner.y2));
    const Rect heading = HeadingStripInner(e.screen);
    EXPECT_EQ(std::tie(heading.x1, heading.x2, heading.y1, heading.y2),
              std::tie(e.headingInner.x1, e.headingInner.x2, e.headingInner.y1, e.headingInner.y2));
    // Rows 1 … 16 lie inside the window; a 17th would reach below it.
    EXPECT_LE(TextCell(e.screen, 1, 1).y2, inner.Height() - 1);
    EXPECT_GE(TextCell(e.screen, 16, 1).y1, 0);
    EXPECT_LT(TextCell(e.screen, 17, 1).y1, 0);
  }
}

TEST(FactsScreen, SqueezeKeepsFourRowsInSevenAndDropsTheBottomRow) {
  const std::vector<int> kept = SqueezedRows(58, 200);
  EXPECT_EQ(kept.size(), 33u);
  EXPECT_EQ(kept.front(), 1);
  EXPECT_EQ(SqueezedRows(350, 200).size(), 200u);
  EXPECT_EQ(SqueezedRows(58, 350).size(), 58u);
}

// The shipped files.

struct NamesTableRow {
  std::string region, name;
};

// The cells of a tab-separated table after its header line.
std::vector<std::vector<std::string>> ReadTable(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadBytes(path));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream fields(line);
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

std::map<std::string, NamesTableRow> ReadNamesTable() {
  std::map<std::string, NamesTableRow> byName;
  for (const auto& cells : ReadTable(kNamesTable))
    if (cells.size() >= 4) byName[velta::FromUtf8(cells[3])] = {cells[1], cells[3]};
  return byName;
}

struct ShippedFile {
  const char* base;
  const char* region;
  std::size_t countries;
};

void PrintTo(const ShippedFile& f, std::ostream* os) { *os << f.base; }

// The present facts of a country: its first slots.
std::span<const FactRecord> PresentFacts(const CountryRecord& c) {
  std::size_t n = 0;
  while (n < c.facts.size() && c.facts[n].present) ++n;
  return {c.facts.data(), n};
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.find("\r\n", at), bytes.size());
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// What the editor writes for a table: the two header lines, and for each
// country its name, for each present fact "*", label, price, picture, line 1
// and a second line where it has one, and "**".
std::vector<std::string> EditorLines(const std::string& title, const std::string& marker, const CountryTable& table) {
  std::vector<std::string> lines = {title, marker};
  for (Word n = 1; n <= table.countryCount; ++n) {
    const CountryRecord& c = *table.entries[n - 1];
    lines.push_back(c.name);
    for (const FactRecord& f : PresentFacts(c)) {
      lines.insert(lines.end(), {"*", f.label, std::to_string(f.price), f.picture, f.line1});
      if (HasTwoLines(f)) lines.push_back(f.line2);
    }
    lines.push_back("**");
  }
  return lines;
}

// Each file loaded by the game's loader, from the data directory.
class ShippedFactsFile : public ::testing::TestWithParam<ShippedFile> {
 protected:
  void SetUp() override {
    bytes_ = ReadBytes(kDataDir / (std::string(GetParam().base) + ".FAK"));
    ASSERT_FALSE(bytes_.empty()) << GetParam().base << ".FAK is missing";
    host_.StartWindows();
    InitCountryTable();
    ASSERT_TRUE(LoadFactsFile(TheCountryTable(), GetParam().base)) << host_.Trace();
    const CountryTable& table = TheCountryTable();
    for (Word n = 1; n <= table.countryCount; ++n) countries_.push_back(table.entries[n - 1].get());
  }

  testing::GraphicsHost host_{testing::HostSetup{.script = "key Enter\n"}};
  std::string bytes_;
  std::vector<const CountryRecord*> countries_;
};

TEST_P(ShippedFactsFile, IsCodePage866WithCrLfAndNoCtrlZ) {
  ASSERT_GE(bytes_.size(), 2u);
  EXPECT_EQ(bytes_.substr(bytes_.size() - 2), "\r\n");
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes_[i]);
    if (b == '\r') {
      ASSERT_TRUE(i + 1 < bytes_.size() && bytes_[i + 1] == '\n') << "CR without LF at " << i;
    } else if (b == '\n') {
      ASSERT_TRUE(i > 0 && bytes_[i - 1] == '\r') << "LF without CR at " << i;
    } else {
      // Printable ASCII and the Cyrillic letters of code page 866; a UTF-8
      // text would show its lead bytes D0h/D1h here.
      const bool letter = (b >= 0x80 && b <= 0xaf) || (b >= 0xe0 && b <= 0xf1);
      ASSERT_TRUE((b >= 0x20 && b < 0x7f) || letter) << "byte " << int(b) << " at " << i;
    }
  }
}

// Loading and writing back gives the same bytes: no line is longer than
// the game keeps, no fact is hidden, every fact is introduced by "*" and
// every country ends with "**".
TEST_P(ShippedFactsFile, IsExactlyWhatTheEditorWritesFromTheLoadedTable) {
  const std::vector<std::string> lines = SplitLines(bytes_);
  ASSERT_GE(lines.size(), 2u);
  const std::vector<std::string> written = EditorLines(lines[0], lines[1], TheCountryTable());
  for (std::size_t i = 0; i < std::min(lines.size(), written.size()); ++i)
    ASSERT_EQ(Utf8(lines[i]), Utf8(written[i])) << "line " << i + 1;
  EXPECT_EQ(lines.size(), written.size());
}

TEST_P(ShippedFactsFile, KeepsTheValuesThatTheGameAndTheEditorShow) {
  const std::string title = SplitLines(bytes_).front();
  EXPECT_FALSE(title.empty());
  EXPECT_LE(title.size(), 79u);
  ASSERT_GE(countries_.size(), 1u);
  std::set<std::string> names;
  for (const CountryRecord* c : countries_) {
    SCOPED_TRACE(Utf8(c->name));
    // 24, not 25: the map's coordinate files share these names.
    EXPECT_FALSE(c->name.empty());
    EXPECT_LE(c->name.size(), 24u);
    EXPECT_EQ(c->name.find(':'), std::string::npos);
    EXPECT_TRUE(names.insert(c->name).second) << "name twice";
    EXPECT_GE(PresentFacts(*c).size(), 1u);
    for (const FactRecord& f : PresentFacts(*c)) {
      SCOPED_TRACE(Utf8(f.label));
      EXPECT_FALSE(f.picture.empty());
      EXPECT_FALSE(f.line1.empty());
      if (HasTwoLines(f)) {
        EXPECT_FALSE(f.line2.empty());
      }
      // The editor edits a price in a field of three digits and treats 0
      // as neither shown nor hidden.
      EXPECT_GE(f.price, 1);
      EXPECT_LE(f.price, 999);
    }
  }
}

TEST_P(ShippedFactsFile, GivesEverySlotTheSameLabelAndPriceAndFitsTheShopLine) {
  const std::span<const FactRecord> first = PresentFacts(*countries_.front());
  int total = 0;
  for (const FactRecord& f : first) {
    const std::string price = std::to_string(f.price);
    EXPECT_LT(f.label.size() + price.size(), 20u) << Utf8(f.label) << ": no blank before the price";
    total += f.price;
  }
  // Start money is 500: enough for about half of the facts, not for all.
  EXPECT_GT(total, 500 * 3 / 2);
  EXPECT_LT(total, 500 * 5 / 2);
  for (const CountryRecord* c : countries_) {
    SCOPED_TRACE(Utf8(c->name));
    const std::span<const FactRecord> facts = PresentFacts(*c);
    ASSERT_EQ(facts.size(), first.size());
    for (std::size_t k = 0; k < facts.size(); ++k) {
      EXPECT_EQ(facts[k].label, first[k].label) << "slot " << k + 1;
      EXPECT_EQ(facts[k].price, first[k].price) << "slot " << k + 1;
      EXPECT_EQ(facts[k].picture == "<>", first[k].picture == "<>") << "slot " << k + 1;
    }
    EXPECT_LE(RowsUsed(*c), 16) << "the next row would meet the guess entry";
  }
}

TEST_P(ShippedFactsFile, ShowsOneReadableFlagPerCountryWithNoTextUnderIt) {
  for (const CountryRecord* c : countries_) {
    SCOPED_TRACE(Utf8(c->name));
    const std::span<const FactRecord> facts = PresentFacts(*c);
    int pictures = 0;
    for (const FactRecord& f : facts) pictures += f.picture != "<>";
    ASSERT_EQ(pictures, 1) << "the game loads one picture per turn";
    const std::vector<int> rows = FactRows(*c);
    for (std::size_t k = 0; k < facts.size(); ++k) {
      if (facts[k].picture == "<>") continue;
      std::string why;
      const auto image = ReadPicture(kDataDir / (facts[k].picture + ".PCX"), &why);
      ASSERT_TRUE(image.has_value()) << facts[k].picture << ".PCX: " << why;
      EXPECT_EQ(image->colours, 16);
      for (const ScreenKind& screen : {EgaScreen(), CgaScreen()}) {
        SCOPED_TRACE(screen.name);
        const int height = static_cast<int>(SqueezedRows(image->height, screen.height).size());
        const Rect flag = FactPictureRect(screen, image->width, height);
        const Rect inner = FactsWindowInner(screen);
        EXPECT_GE(flag.x1, 0);
        EXPECT_LE(flag.y2, inner.Height() - 1);
        for (std::size_t j = 0; j < facts.size(); ++j) {
          const FactRecord& f = facts[j];
          if (f.picture != "<>") continue;
          EXPECT_FALSE(TextCell(screen, rows[j], f.line1.size()).Overlaps(flag)) << Utf8(f.line1);
          if (HasTwoLines(f)) {
            EXPECT_FALSE(TextCell(screen, rows[j] + 1, f.line2.size()).Overlaps(flag)) << Utf8(f.line2);
          }
        }
      }
    }
  }
}

TEST_P(ShippedFactsFile, HasHeadingPicturesThatFitTheHeadingStrip) {
  // The loader found the one of the 640×350 screen that the game runs on.
  EXPECT_TRUE(HeadingPictureExists());
  EXPECT_EQ(HeadingPicturePath(), "E" + std::string(GetParam().base) + ".PCX");
  struct Heading {
    char prefix;
    ScreenKind screen;
  };
  for (const Heading& h : {Heading{'E', EgaScreen()}, Heading{'C', CgaScreen()}}) {
    const std::string name = h.prefix + std::string(GetParam().base) + ".PCX";
    SCOPED_TRACE(name);
    // The game keeps the heading picture's path in 14 characters.
    EXPECT_LE(name.size(), 14u);
    std::string why;
    const auto image = ReadPicture(kDataDir / name, &why);
    ASSERT_TRUE(image.has_value()) << why;
    const Rect inner = HeadingStripInner(h.screen);
    const Rect at = HeadingPictureRect(h.screen, image->width, image->height);
    EXPECT_GE(at.x1, 0);
    EXPECT_GE(at.y1, 0);
    EXPECT_LE(at.x2, inner.Width() - 1);
    EXPECT_LE(at.y2, inner.Height() - 1);
    // A picture that fills the strip leaves no stripe of the strip's own colour.
    EXPECT_EQ(at.Width(), inner.Width());
    EXPECT_EQ(at.Height(), inner.Height());
  }
}

TEST_P(ShippedFactsFile, NamesTheMemberStatesOfItsRegionAsTheNamesTable) {
  const auto table = ReadNamesTable();
  ASSERT_FALSE(table.empty()) << kNamesTable;
  for (const CountryRecord* c : countries_) {
    const auto it = table.find(c->name);
    ASSERT_NE(it, table.end()) << Utf8(c->name) << " is not in the names table";
    EXPECT_EQ(it->second.region, GetParam().region) << it->second.name;
  }
  EXPECT_EQ(countries_.size(), GetParam().countries);
}

INSTANTIATE_TEST_SUITE_P(Regions, ShippedFactsFile,
                         ::testing::Values(ShippedFile{"AFRIKA", "Africa", 50}, ShippedFile{"AMERIKA", "Americas", 35},
                                           ShippedFile{"ASIEN", "Asia", 47}, ShippedFile{"EUROPA", "Europe", 43}),
                         [](const auto& info) { return std::string(info.param.base); });


// A list fact's items (UTF-8) and the number that "и ещё N" leaves out.
struct ListFact {
  std::set<std::string> items;
  int hidden = 0;
};

ListFact ParseList(std::string text) {
  ListFact list;
  const std::string more = " и ещё ";
  if (const auto at = text.rfind(more); at != std::string::npos) {
    list.hidden = std::stoi(text.substr(at + more.size()));
    text.erase(at);
  }
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(", ", at), text.size());
    list.items.insert(text.substr(at, end - at));
    at = end + 2;
  }
  return list;
}

// The value of the fact labelled `label` of every country of the four
// files, by country name (UTF-8), its two lines joined by a blank.
std::map<std::string, std::string> FactOfEveryCountry(const std::string& label) {
  std::map<std::string, std::string> values;
  for (const char* base : {"AFRIKA", "AMERIKA", "ASIEN", "EUROPA"}) {
    const std::vector<std::string> lines = SplitLines(ReadBytes(kDataDir / (std::string(base) + ".FAK")));
    std::string country;
    for (std::size_t i = 2; i < lines.size(); ++i) {
      if (country.empty()) {
        country = Utf8(lines[i]);
      } else if (lines[i] == "**") {
        country.clear();
      } else if (lines[i] == "*" && i + 4 < lines.size() && Utf8(lines[i + 1]) == label) {
        std::string value = Utf8(lines[i + 4]);
        if (i + 5 < lines.size() && lines[i + 5].front() != '*') value += " " + Utf8(lines[i + 5]);
        values[country] = value;
      }
    }
  }
  return values;
}

// The neighbours of every country are the land borders that the maps draw
// and those too small for their atlas: every member state listed shares a
// border with it in the two border tables, every member state that shares
// one is listed (unless it stands behind "и ещё N"), and the list counts
// every area of the tables.
TEST(ShippedFactsFiles, ListAsNeighboursExactlyTheLandBordersOfTheMaps) {
  std::map<std::string, std::string> isoOfName, nameOfIso;
  for (const auto& row : ReadTable(kNamesTable))
    if (row.size() >= 4) isoOfName[row[3]] = row[0], nameOfIso[row[0]] = row[3];
  std::map<std::string, std::set<std::string>> borders;
  for (const auto& row : ReadTable(kBordersTable)) {
    ASSERT_EQ(row.size(), 2u);
    std::istringstream list(row[1]);
    for (std::string iso3; list >> iso3;)
      if (iso3 != "KAS") borders[row[0]].insert(iso3);  // the Siachen glacier region is no country
  }
  ASSERT_FALSE(borders.empty()) << kBordersTable;
  const auto extra = ReadTable(kExtraBordersTable);
  ASSERT_FALSE(extra.empty()) << kExtraBordersTable;
  for (const auto& row : extra) {
    ASSERT_EQ(row.size(), 3u);
    EXPECT_FALSE(row[2].empty()) << row[0] << " " << row[1] << " without a reason";
    borders[row[0]].insert(row[1]);
    borders[row[1]].insert(row[0]);
  }
  const std::map<std::string, std::string> facts = FactOfEveryCountry("Соседи");
  ASSERT_EQ(facts.size(), 175u);
  for (const auto& [name, value] : facts) {
    SCOPED_TRACE(name + ": " + value);
    const std::string& iso3 = isoOfName.at(name);
    const std::set<std::string>& table = borders[iso3];
    if (value == "сухопутных границ нет") {
      EXPECT_TRUE(table.empty());
      continue;
    }
    const ListFact list = ParseList(value);
    EXPECT_EQ(list.items.size() + list.hidden, table.size());
    for (const std::string& item : list.items) {
      if (const auto it = isoOfName.find(item); it != isoOfName.end()) {
        EXPECT_TRUE(table.count(it->second)) << item << " shares no border with it on the maps";
      }
    }
    if (list.hidden == 0) {
      for (const std::string& other : table) {
        if (nameOfIso.count(other)) {
          EXPECT_TRUE(list.items.count(nameOfIso.at(other))) << nameOfIso.at(other) << " is not listed";
        }
      }
    }
  }
}

// Every independence fact means one thing: the year the country became
// independent, or that it never was dependent; no founding legends.
TEST(ShippedFactsFiles, GiveAYearOfIndependenceOrSayTheCountryNeverWasDependent) {
  const std::regex year("(1[0-9]{3}|20[0-2][0-9]) г\\.");
  for (const auto& [name, value] : FactOfEveryCountry("Независимость")) {
    EXPECT_TRUE(std::regex_match(value, year) || value == "никогда не была зависимой") << name << ": " << value;
  }
}

TEST(ShippedFactsFiles, AreExactlyTheFourThatTheGameOffers) {
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(kDataDir)) {
    std::string ext = entry.path().extension().string();
    for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ext == ".FAK") found.insert(entry.path().stem().string());
  }
  EXPECT_EQ(found, (std::set<std::string>{"AFRIKA", "AMERIKA", "ASIEN", "EUROPA"}));
}

}  // namespace
}  // namespace velta::facts_check
