// The shipped facts files of the data game: read with the game's rules and
// checked against every limit of the file, the game's screen and the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "driver/picture.h"
#include "facts_reader.h"
#include "facts_screen.h"
#include "platform/codepage.h"

namespace velta::facts_check {
namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = VELTA_SOURCE_DATA_DIR;
const fs::path kNamesTable = kDataDir / ".." / "tools" / "countries" / "countries.tsv";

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

// ---------------------------------------------------------------------------
// The reader follows the game's rules.

struct ReaderCase {
  const char* what;
  std::string file;
  std::vector<std::size_t> factsPerCountry;  // empty: the load fails
  std::vector<int> rowsOfFirst;
};

TEST(FactsReader, ReadsCountriesFactsAndRowsAsTheGame) {
  const std::vector<ReaderCase> cases = {
      {"one-line fact ended by **, then a two-line fact",
       "T\r\n*\r\nA\r\n*\r\nL\r\n5\r\n<>\r\none\r\n*\r\nL2\r\n6\r\n<>\r\nx\r\ny\r\n**\r\nB\r\n*\r\nL\r\n5\r\n<>\r\nz\r\n**\r\n",
       {2, 1},
       {1, 2}},
      {"a two-line fact in slot 1 puts fact 2 two rows lower",
       "T\r\n*\r\nA\r\n*\r\nL\r\n5\r\n<>\r\nx\r\ny\r\n*\r\nL\r\n5\r\n<>\r\nz\r\n**\r\n", {2}, {1, 3}},
      {"a negative price drops the fact and the next takes its slot",
       "T\r\n*\r\nA\r\n*\r\nL\r\n5\r\n<>\r\na\r\n*\r\nL\r\n-1\r\n<>\r\nb\r\n*\r\nL\r\n7\r\n<>\r\nc\r\n**\r\n",
       {2},
       {1, 2}},
      {"no closing ** and a Ctrl-Z", "T\r\n*\r\nA\r\n*\r\nL\r\n5\r\n<>\r\na\r\n\x1a" "B\r\n", {1}, {1}},
      {"a name followed directly by **", "T\r\n*\r\nA\r\n**\r\n", {0}, {}},
      {"a second line that is a sentence", "T\r\nNot now.\r\nA\r\n**\r\n", {}, {}},
      {"a price of three letters", "T\r\n*\r\nA\r\n*\r\nL\r\nabc\r\n<>\r\na\r\n**\r\n", {}, {}},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::optional<FactsFile> file = ReadFactsFile(c.file, &error);
    if (c.factsPerCountry.empty()) {
      EXPECT_FALSE(file.has_value());
      EXPECT_FALSE(error.empty());
      continue;
    }
    ASSERT_TRUE(file.has_value()) << error;
    ASSERT_EQ(file->countries.size(), c.factsPerCountry.size());
    for (std::size_t i = 0; i < c.factsPerCountry.size(); ++i)
      EXPECT_EQ(file->countries[i].facts.size(), c.factsPerCountry[i]);
    EXPECT_EQ(FactRows(file->countries[0]), c.rowsOfFirst);
  }
}

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// The shipped files.

struct NamesTableRow {
  std::string region, name;
};

std::map<std::string, NamesTableRow> ReadNamesTable() {
  std::map<std::string, NamesTableRow> byName;
  std::istringstream in(ReadBytes(kNamesTable));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream fields(line);
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    if (cells.size() >= 4) byName[velta::FromUtf8(cells[3])] = {cells[1], cells[3]};
  }
  return byName;
}

struct ShippedFile {
  const char* base;
  const char* region;
  std::size_t countries;
};

void PrintTo(const ShippedFile& f, std::ostream* os) { *os << f.base; }

class ShippedFactsFile : public ::testing::TestWithParam<ShippedFile> {
 protected:
  void SetUp() override {
    bytes_ = ReadBytes(kDataDir / (std::string(GetParam().base) + ".FAK"));
    ASSERT_FALSE(bytes_.empty()) << GetParam().base << ".FAK is missing";
    std::string error;
    auto file = ReadFactsFile(bytes_, &error);
    ASSERT_TRUE(file.has_value()) << error;
    file_ = *file;
  }

  std::string bytes_;
  FactsFile file_;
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

TEST_P(ShippedFactsFile, KeepsEveryLineWithinWhatTheGameStores) {
  EXPECT_FALSE(file_.title.empty());
  EXPECT_LE(file_.title.size(), 79u);
  EXPECT_EQ(file_.marker.front(), '*');
  ASSERT_GE(file_.countries.size(), 1u);
  EXPECT_LE(file_.countries.size(), static_cast<std::size_t>(kMaxCountries));
  std::set<std::string> names;
  for (const Country& c : file_.countries) {
    SCOPED_TRACE(Utf8(c.rawName));
    // 24, not 25: the map's coordinate files share these names.
    EXPECT_FALSE(c.rawName.empty());
    EXPECT_LE(c.rawName.size(), 24u);
    EXPECT_EQ(c.rawName.find(':'), std::string::npos);
    EXPECT_TRUE(names.insert(c.rawName).second) << "name twice";
    EXPECT_GE(c.facts.size(), 1u);
    EXPECT_LE(c.facts.size(), static_cast<std::size_t>(kMaxSlots));
    for (const Fact& f : c.facts) {
      SCOPED_TRACE(Utf8(f.rawLabel));
      EXPECT_LE(f.rawLabel.size(), kLabelLimit);
      EXPECT_LE(f.rawPicture.size(), kPictureLimit);
      EXPECT_FALSE(f.rawPicture.empty());
      EXPECT_FALSE(f.rawLine1.empty());
      EXPECT_LE(f.rawLine1.size(), kTextLimit);
      EXPECT_LE(f.rawLine2.size(), kTextLimit);
      if (f.twoLines) {
        EXPECT_FALSE(f.rawLine2.empty());
      }
      // The editor edits a price in a field of three digits and treats 0
      // as neither shown nor hidden.
      EXPECT_GE(f.price, 1);
      EXPECT_LE(f.price, 999);
    }
  }
}

TEST_P(ShippedFactsFile, GivesEverySlotTheSameLabelAndPriceAndFitsTheShopLine) {
  const Country& first = file_.countries.front();
  int total = 0;
  for (const Fact& f : first.facts) {
    const std::string price = std::to_string(f.price);
    EXPECT_LT(f.label.size() + price.size(), 20u) << Utf8(f.label) << ": no blank before the price";
    total += f.price;
  }
  // Start money is 500: enough for about half of the facts, not for all.
  EXPECT_GT(total, 500 * 3 / 2);
  EXPECT_LT(total, 500 * 5 / 2);
  for (const Country& c : file_.countries) {
    SCOPED_TRACE(Utf8(c.name));
    ASSERT_EQ(c.facts.size(), first.facts.size());
    for (std::size_t k = 0; k < c.facts.size(); ++k) {
      EXPECT_EQ(c.facts[k].label, first.facts[k].label) << "slot " << k + 1;
      EXPECT_EQ(c.facts[k].price, first.facts[k].price) << "slot " << k + 1;
      EXPECT_EQ(c.facts[k].picture == "<>", first.facts[k].picture == "<>") << "slot " << k + 1;
    }
    EXPECT_LE(RowsUsed(c), 16) << "the next row would meet the guess entry";
  }
}

TEST_P(ShippedFactsFile, ShowsOneReadableFlagPerCountryWithNoTextUnderIt) {
  for (const Country& c : file_.countries) {
    SCOPED_TRACE(Utf8(c.name));
    int pictures = 0;
    for (const Fact& f : c.facts) pictures += f.picture != "<>";
    ASSERT_EQ(pictures, 1) << "the game loads one picture per turn";
    const std::vector<int> rows = FactRows(c);
    for (std::size_t k = 0; k < c.facts.size(); ++k) {
      if (c.facts[k].picture == "<>") continue;
      std::string why;
      const auto image = ReadPicture(kDataDir / (c.facts[k].picture + ".PCX"), &why);
      ASSERT_TRUE(image.has_value()) << c.facts[k].picture << ".PCX: " << why;
      EXPECT_EQ(image->colours, 16);
      for (const ScreenKind& screen : {EgaScreen(), CgaScreen()}) {
        SCOPED_TRACE(screen.name);
        const int height = static_cast<int>(SqueezedRows(image->height, screen.height).size());
        const Rect flag = FactPictureRect(screen, image->width, height);
        const Rect inner = FactsWindowInner(screen);
        EXPECT_GE(flag.x1, 0);
        EXPECT_LE(flag.y2, inner.Height() - 1);
        for (std::size_t j = 0; j < c.facts.size(); ++j) {
          const Fact& f = c.facts[j];
          if (f.picture != "<>") continue;
          EXPECT_FALSE(TextCell(screen, rows[j], f.line1.size()).Overlaps(flag)) << Utf8(f.line1);
          if (f.twoLines) {
            EXPECT_FALSE(TextCell(screen, rows[j] + 1, f.line2.size()).Overlaps(flag)) << Utf8(f.line2);
          }
        }
      }
    }
  }
}

TEST_P(ShippedFactsFile, HasHeadingPicturesThatFitTheHeadingStrip) {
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
  for (const Country& c : file_.countries) {
    const auto it = table.find(c.rawName);
    ASSERT_NE(it, table.end()) << Utf8(c.rawName) << " is not in the names table";
    EXPECT_EQ(it->second.region, GetParam().region) << it->second.name;
  }
  EXPECT_EQ(file_.countries.size(), GetParam().countries);
}

INSTANTIATE_TEST_SUITE_P(Regions, ShippedFactsFile,
                         ::testing::Values(ShippedFile{"AFRIKA", "Africa", 50}, ShippedFile{"AMERIKA", "Americas", 35},
                                           ShippedFile{"ASIEN", "Asia", 47}, ShippedFile{"EUROPA", "Europe", 43}),
                         [](const auto& info) { return std::string(info.param.base); });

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
