#include "game/image/mapset_reader.h"

#include "lib/data/filenames.h"
#include "lib/graphics/paint.h"
#include "lib/windows/textutil.h"

namespace velta {

namespace {

constexpr std::size_t kLineLimit = 79;
constexpr std::size_t kScreenLineLimit = 255;
constexpr std::size_t kMaxTaskName = 8;

}  // namespace

bool IsAcceptedMapSetName(std::string_view entryName) {
  return NameIsOneOf(entryName, {"CGAAFR", "EGAAFR", "CGAASI", "EGAASI", "CGAEUR", "EGAEUR", "CGANAM", "EGANAM",
                                 "CGASAM", "EGASAM"});
}

bool ScreenLineMatches(std::string_view line, Word screenType) {
  const std::string screen = UpCaseText(RemoveChar(' ', std::string(line)));
  return (screenType == ScreenKind::Ega && screen == "EGA") || (screenType == ScreenKind::Cga && screen == "CGA");
}

std::optional<std::string> ReadOfferedTitle(platform::TextFile& file, Word screenType) {
  std::string title = file.ReadLine(kLineLimit);
  if (file.IOResult() != 0) return std::nullopt;
  const std::string screen = file.ReadLine(kScreenLineLimit);
  if (file.IOResult() != 0 || !ScreenLineMatches(screen, screenType)) return std::nullopt;
  return title;
}

MapTask ParseTaskLine(std::string_view line) {
  MapTask task;
  const std::size_t open = line.find('{');
  if (open == std::string_view::npos) return task;
  task.name = RemoveChar(' ', std::string(line.substr(0, open))).substr(0, kMaxTaskName);
  const std::size_t close = line.find('}', open + 1);
  // In "EUR 1{Rivers}" the braces stand at 5 and 12, so the title takes 12 - 5 - 1 = 6 characters
  // and the name becomes "EUR1". Without "}" the length is npos, which substr cuts at the end of
  // the line.
  task.title = std::string(line.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
  return task;
}

MapSetTasks ReadMapSetTasks(platform::TextFile& file) {
  MapSetTasks result;
  std::string line3;
  for (int n = 1; n <= 3; ++n) {
    line3 = file.ReadLine(kLineLimit);
    file.IOResult();
  }
  if (!line3.empty() && line3[0] == '*') {
    result.refusal = line3.substr(1);
    return result;
  }
  while (!file.Eof()) {
    const std::string line = file.ReadLine(kLineLimit);
    // A line without "{" still adds an entry, with empty name and title.
    if (file.IOResult() == 0) result.tasks.push_back(ParseTaskLine(line));
  }
  return result;
}

}  // namespace velta
