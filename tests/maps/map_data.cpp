/*
 * Reads map data from disk into plain structs for the tests to compare with the game and its
 * pictures. ReadFile fetches whole files as raw bytes, and SplitCrLf turns most of the text
 * formats into lines. The map set, coordinate and raster readers then parse those by position, tab
 * or marker. No state is kept between calls, so the readers can be called in any order. A bad file
 * is reported by nullopt or, for coordinate files, by an error text in the result.
 */
#include "tests/maps/map_data.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/codepage.h"

namespace velta::maps {

// The first three letters of a name are its screen type, which the tests cut off to choose a host
// or to filter the list. The vector is built at the first call, so it does not depend on the order
// in which static objects are initialised.
const std::vector<std::string>& MapSetNames() {
  static const std::vector<std::string> names = {"EGAAFR", "EGAASI", "EGAEUR", "EGANAM", "EGASAM",
                                                 "CGAAFR", "CGAASI", "CGAEUR", "CGANAM", "CGASAM"};
  return names;
}

// The fifth character decides, but only in a name of seven or more: "EASITUR" is a Topic, while a
// six-character name with K in that place is still a Region.
TaskKind KindOf(const std::string& task) {
  if (task.size() >= 7 && task[4] == 'K') return TaskKind::Capitals;
  if (task.size() >= 7 && task[4] == 'T') return TaskKind::Topic;
  return TaskKind::Region;
}

testing::HostSetup OnScreen(const std::string& screen) {
  testing::HostSetup setup;
  setup.args = {screen};
  return setup;
}

std::string DataPath(const std::string& file) { return std::string(VELTA_SOURCE_DATA_DIR) + "/" + file; }
std::string TestDataPath(const std::string& file) { return std::string(VELTA_MAPS_TEST_DATA) + "/" + file; }

std::optional<std::string> ReadFile(const std::string& path) {
  // Binary mode keeps each CR, which SplitCrLf has to see, and leaves the raster's run bytes
  // unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  // An empty file sets the fail bit of `s` here, yet str() still gives an empty string, so only a
  // file that cannot be opened yields nullopt.
  s << in.rdbuf();
  return s.str();
}

TextLines SplitCrLf(const std::string& bytes) {
  TextLines t;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t lf = bytes.find('\n', at);
    if (lf == std::string::npos) {
      t.lines.push_back(bytes.substr(at));
      t.wellFormed = false;
      break;
    }
    if (lf == at || bytes[lf - 1] != '\r') t.wellFormed = false;
    // The CR is dropped only if it belongs to this line. "a\r\nb\n" gives "a" and "b", with
    // wellFormed false because of the second end.
    const std::size_t end = lf > at && bytes[lf - 1] == '\r' ? lf - 1 : lf;
    std::string line = bytes.substr(at, end - at);
    if (line.find('\r') != std::string::npos) t.wellFormed = false;
    t.lines.push_back(std::move(line));
    at = lf + 1;
  }
  return t;
}

namespace {

std::string RemoveBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int HexDigit(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // '0' ends here together with every character that is no hex digit, so a malformed group code
  // counts as zeros and is not an error.
  return 0;
}

// A 3-character field: blanks, then a whole number up to its end.
std::optional<int> Field(const std::string& text, std::size_t at) {
  std::string f = at < text.size() ? text.substr(at, 3) : std::string();
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  if (i == f.size()) return std::nullopt;
  std::size_t j = i;
  if (f[j] == '+' || f[j] == '-') ++j;
  if (j == f.size()) return std::nullopt;
  for (std::size_t k = j; k < f.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(f[k]))) return std::nullopt;
  // Blanks are allowed only in front: " 57" gives 57 and "-12" gives -12, but "12 " was refused
  // above because its last character is no digit.
  return std::stoi(f.substr(i));
}

// A header number: blank lines and leading blanks skipped, the number ends at
// a blank or the line end.
std::optional<int> HeaderNumber(const std::vector<std::string>& lines, std::size_t& next) {
  while (next < lines.size() && RemoveBlanks(lines[next]).empty()) ++next;
  if (next == lines.size()) return std::nullopt;
  // The whole line is used up, so each header number needs its own line and text after a blank is
  // ignored: "12 abc" gives 12.
  const std::string& line = lines[next++];
  std::size_t i = line.find_first_not_of(' ');
  std::size_t end = line.find(' ', i);
  std::string number = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
  std::size_t digits = number[0] == '-' || number[0] == '+' ? 1 : 0;
  if (digits == number.size() || number.find_first_not_of("0123456789", digits) != std::string::npos)
    return std::nullopt;
  return std::stoi(number);
}

}  // namespace

std::optional<MapSet> ReadMapSet(const std::string& name) {
  auto bytes = ReadFile(DataPath(name + ".KAR"));
  if (!bytes) return std::nullopt;
  TextLines t = SplitCrLf(*bytes);
  if (t.lines.size() < 3) return std::nullopt;
  MapSet m;
  m.title = t.lines[0].substr(0, 79);
  m.screen = RemoveBlanks(t.lines[1]);
  std::transform(m.screen.begin(), m.screen.end(), m.screen.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  m.line3 = t.lines[2].substr(0, 79);
  for (std::size_t i = 3; i < t.lines.size(); ++i) {
    // The cut comes before the search for braces, so a title runs at most to column 79, and a
    // brace beyond that is not seen.
    const std::string line = t.lines[i].substr(0, 79);
    const std::size_t open = line.find('{');
    Task task;
    task.name = RemoveBlanks(line.substr(0, open)).substr(0, 8);
    if (open != std::string::npos) {
      const std::size_t close = line.find('}');
      task.title = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    } else {
      // A line without '{' still becomes a task, with an empty name and title, so that task
      // indices keep step with the lines of the file.
      task.name.clear();
    }
    m.tasks.push_back(task);
  }
  return m;
}

CoordinateFile ReadCoordinateFile(const std::string& task) {
  CoordinateFile f;
  auto bytes = ReadFile(DataPath(task + ".KOR"));
  if (!bytes) {
    f.error = "cannot be read";
    return f;
  }
  TextLines t = SplitCrLf(*bytes);
  std::size_t next = 0;
  // The order of these pointers is the order of the numbers in the file.
  int* header[] = {&f.pictureX, &f.pictureY, &f.windowWidth, &f.windowHeight};
  for (int* value : header) {
    auto n = HeaderNumber(t.lines, next);
    if (!n) {
      f.error = "bad header number";
      return f;
    }
    *value = *n;
  }
  std::vector<std::string> body;
  for (; next < t.lines.size(); ++next) {
    const std::string line = t.lines[next].substr(0, 255);
    // Blank lines are skipped between header numbers, but after the fourth number an empty line
    // refuses the file.
    if (line.empty()) {
      f.error = "empty line";
      return f;
    }
    if (line[0] != '{') body.push_back(line);
  }
  // Ordered by the text from position 4 on, in byte order.
  auto key = [](const std::string& s) { return s.size() > 3 ? std::string_view(s).substr(3) : std::string_view(); };
  // The key leaves out the two group digits and the marker's place, so a marker does not move a
  // country in the list. Lines with equal keys keep their file order.
  std::stable_sort(body.begin(), body.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  // A file without country lines gets one empty line, which then fails in the loop below with a
  // bad x instead of passing as an empty list.
  if (body.empty()) body.push_back("");
  for (std::string text : body) {
    MapCountry c;
    c.lineLength = text.size();
    // Two hex digits, the high one first: "1A" gives 16 * 1 + 10 = 26.
    c.groups = text.size() >= 2 ? 16u * HexDigit(text[0]) + HexDigit(text[1]) : 0u;
    text.erase(0, std::min<std::size_t>(2, text.size()));
    std::string name = TrimRight(text.substr(0, text.find("x:"))).substr(0, 25);
    char marker = name.empty() ? ' ' : name[0];
    // No marker means fill only, '*' means fill and arrow, '+' means arrow and dot without fill.
    c.fillMark = marker != '+';
    c.arrowMark = marker == '*' || marker == '+';
    c.dotMark = marker == '+';
    if (marker == '*' || marker == '+') name.erase(0, name.find_first_not_of(marker));
    name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
    c.name = name;
    // The body runs before the test, so a country needs at least one point. On an error the
    // countries finished so far stay in the result, but not the one being read.
    do {
      const std::size_t xAt = text.find("x:");
      auto x = xAt == std::string::npos ? std::nullopt : Field(text, xAt + 2);
      if (!x) {
        f.error = "bad x in line of " + c.name;
        return f;
      }
      const std::size_t yAt = text.find("y:");
      auto y = yAt == std::string::npos ? std::nullopt : Field(text, yAt + 2);
      if (!y) {
        f.error = "bad y in line of " + c.name;
        return f;
      }
      c.points.push_back({*x, *y});
      // Drops the text up to the end of the y field and one separator. In "x: 10 y: 20 x: 30" y:
      // is at 6, so 12 characters go and the rest starts at the next "x:". The min covers a last
      // point with no separator after it.
      text.erase(0, std::min(yAt + 2 + 3 + 1, text.size()));
    } while (text.find("x:") != std::string::npos);
    f.countries.push_back(c);
  }
  return f;
}

std::optional<IdRaster> ReadIdRaster(const std::string& mapSet) {
  auto bytes = ReadFile(TestDataPath(mapSet + ".IDS"));
  auto legend = ReadFile(TestDataPath(mapSet + ".LST"));
  if (!bytes || !legend) return std::nullopt;
  IdRaster r;
  const std::size_t lf = bytes->find('\n');
  std::istringstream head(bytes->substr(0, lf));
  std::string magic;
  if (lf == std::string::npos || !(head >> magic >> r.width >> r.height) || magic != "VELTAIDS") return std::nullopt;
  // Pairs of run length and country number: the bytes 3, 255 add three border pixels. The casts
  // keep values above 127 from turning negative where char is signed. Runs may cross rows, as only
  // the total is checked below.
  for (std::size_t at = lf + 1; at + 1 < bytes->size(); at += 2)
    r.ids.insert(r.ids.end(), static_cast<std::uint8_t>((*bytes)[at]), static_cast<std::uint8_t>((*bytes)[at + 1]));
  if (r.ids.size() != static_cast<std::size_t>(r.width) * r.height) return std::nullopt;
  for (const std::string& line : SplitCrLf(*legend).lines) {
    const std::size_t t1 = line.find('\t');
    // A missing tab is passed on as npos, so the one test of t3 covers all three. The fourth field
    // takes the rest of the line and may be empty.
    const std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    const std::size_t t3 = t2 == std::string::npos ? t2 : line.find('\t', t2 + 1);
    if (t3 == std::string::npos) return std::nullopt;
    r.legend[std::stoi(line.substr(0, t1))] = {line.substr(t1 + 1, t2 - t1 - 1),
                                               std::stod(line.substr(t2 + 1, t3 - t2 - 1)), line.substr(t3 + 1)};
  }
  return r;
}

std::vector<Member> ReadNamesTable() {
  std::vector<Member> members;
  auto bytes = ReadFile(VELTA_NAMES_TABLE);
  if (!bytes) return members;
  std::istringstream in(*bytes);
  std::string line;
  std::vector<std::string> head;
  auto split = [](const std::string& l) {
    std::vector<std::string> f;
    std::size_t at = 0;
    // Empty fields are kept, so that a value's index matches its column in `head`.
    for (std::size_t tab; (tab = l.find('\t', at)) != std::string::npos; at = tab + 1) f.push_back(l.substr(at, tab - at));
    f.push_back(l.substr(at));
    return f;
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    auto f = split(line);
    if (head.empty()) {
      head = f;
      continue;
    }
    // Looks a column up by its heading, so the table's columns may stand in any order. An unknown
    // heading or a row that is too short gives an empty string.
    auto col = [&](const char* name) {
      auto it = std::find(head.begin(), head.end(), name);
      return it == head.end() || static_cast<std::size_t>(it - head.begin()) >= f.size() ? std::string()
                                                                                         : f[it - head.begin()];
    };
    members.push_back({col("iso3"), col("un_region"), col("un_subregion"), FromUtf8(col("name_ru")), FromUtf8(col("capital_ru"))});
  }
  return members;
}

}  // namespace velta::maps
