// DOS names: the 8.3 form of host names, requested names and paths as DOS
// takes them, wildcard patterns, and the packed DOS time.
#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace velta::platform {

using namespace detail;

namespace {

// Characters DOS accepts in a file name besides letters and digits.
bool IsNameChar(char c) {
  auto u = static_cast<unsigned char>(c);
  // This test comes first so that isalnum sees only ASCII, where its argument is in range; it also
  // turns away blanks, control characters and NUL.
  if (u >= 0x80 || u <= 0x20) return false;
  if (std::isalnum(u)) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// Both parts are views into the name that was split, so they must not outlive its characters.
struct NameParts {
  std::string_view base;
  std::string_view ext;
  bool dotted = false;
};

// Splits a name at its dot; nullopt when it has more than one.
std::optional<NameParts> SplitName(std::string_view name) {
  NameParts p;
  auto dot = name.find('.');
  // Without a dot, find gives npos and substr takes the whole name as the base.
  p.base = name.substr(0, dot);
  if (dot != std::string_view::npos) {
    p.dotted = true;
    p.ext = name.substr(dot + 1);
    if (p.ext.find('.') != std::string_view::npos) return std::nullopt;
  }
  return p;
}

bool AllNameChars(std::string_view s) {
  return std::all_of(s.begin(), s.end(), IsNameChar);
}

// The 11-character directory form of a name or pattern: base padded to 8,
// extension to 3; "*" fills the rest of its field with "?".
std::string FcbForm(std::string_view name) {
  std::string out(11, ' ');
  std::size_t i = 0;
  auto field = [&](std::size_t start, std::size_t width) {
    std::size_t k = 0;
    while (i < name.size() && name[i] != '.') {
      if (name[i] == '*') {
        while (k < width) out[start + k++] = '?';
      } else if (k < width) {
        out[start + k++] = AsciiUpper(name[i]);
      }
      ++i;
    }
  };
  field(0, 8);
  if (i < name.size() && name[i] == '.') {
    ++i;
    field(8, 3);
  }
  return out;
}

}  // namespace

namespace detail {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }


std::optional<std::string> TruncateRequested(std::string_view name) {
  auto parts = SplitName(name);
  // The whole parts are checked before the cut, so a bad character past the eighth still refuses
  // the name. "longfilename.text" gives "longfile.tex", with the case kept.
  if (!parts || parts->base.empty() || !AllNameChars(parts->base) || !AllNameChars(parts->ext)) {
    return std::nullopt;
  }
  std::string out(parts->base.substr(0, 8));
  if (!parts->ext.empty()) {
    out += '.';
    out += parts->ext.substr(0, 3);
  }
  return out;
}

bool HasWildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    std::size_t start = i;
    while (i < path.size() && !IsSeparator(path[i])) ++i;
    // Leading, doubled and trailing separators give no empty parts; "." and ".." are kept for the
    // caller to handle.
    if (i > start) parts.emplace_back(path.substr(start, i - start));
  }
  return parts;
}

}  // namespace detail

std::uint32_t PackDosTime(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!::localtime_r(&t, &tm) || tm.tm_year < 80) return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00
  if (tm.tm_year > 207) return 0xFF9FBF7Du;                                       // 2107-12-31 23:59:58
  // The year has seven bits counted from 1980, hence the limits above. 2024-03-15 gives 44 << 9 |
  // 3 << 5 | 15 = 0x586F.
  std::uint32_t date = static_cast<std::uint32_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  std::uint32_t time = static_cast<std::uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return date << 16 | time;
}

std::optional<std::string> DosName(std::string_view hostName) {
  auto parts = SplitName(hostName);
  // Too long a name is refused here, not cut as in TruncateRequested: "readme.text" has no DOS
  // name.
  if (!parts || parts->base.empty() || parts->base.size() > 8 || parts->ext.size() > 3) return std::nullopt;
  if (!AllNameChars(parts->base) || !AllNameChars(parts->ext)) return std::nullopt;
  std::string name = AsciiUpper(std::string(parts->base));
  if (!parts->ext.empty()) name += "." + AsciiUpper(std::string(parts->ext));
  return name;
}

bool IsPlainBaseName(std::string_view name) {
  return !name.empty() && name.size() <= 8 && AllNameChars(name);
}

bool MatchDosPattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  std::string p = FcbForm(pattern);
  std::string n = FcbForm(name);
  for (std::size_t i = 0; i < 11; ++i) {
    // A "?" also matches the blank padding, so "A?.TXT" matches "A.TXT". "*" alone leaves the
    // extension blank and matches only names without one.
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

}  // namespace velta::platform
