/*
 * Fits, justifies, trims and upper-cases byte strings, writes real numbers as decimal text, and
 * steps through directory entries by way of the host's DOS. The text functions keep no state; a
 * text is cut to 255 bytes before it is measured, and again once blanks have been added. The
 * scanner works on one state shared by the whole file: SetScanPattern stores what to look for,
 * NextScanEntry fetches one entry into it, and the Scan functions read it back. InitTextUtilities
 * replaces that state, so it has to come before the first SetScanPattern; a later call drops
 * pattern and results.
 */
#include "lib/windows/textutil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "platform/dos.h"
#include "platform/host.h"

namespace velta {

namespace {

constexpr std::size_t kMaxText = 255;
constexpr std::size_t kMaxPattern = 79;
constexpr std::size_t kMaxName = 12;

// The scan record as the heap counts it: two patterns of up to 79
// characters with their length bytes, two attribute bytes and the DOS search
// record of 43 bytes.
constexpr std::size_t kScanRecordBytes = 80 + 1 + 80 + 1 + 43;

// Enough decimals to write any double exactly: its binary fraction ends
// within 1074 decimal places.
constexpr int kExactDecimals = 1100;

struct ScanRecord {
  std::string pattern;
  Byte attributes = 0;
  bool searching = false;  // a search in progress, of the two fields below
  std::string searchPattern;
  Byte searchAttributes = 0;
  // FindNext continues from this record, so it must stay untouched between two calls of one
  // search.
  platform::SearchRec search;
};

struct TextUtilState {
  ScanRecord scan;
  Byte attr = 0;
  std::uint32_t time = 0;
  std::uint32_t size = 0;
  std::string name;
  int error = 0;
};

TextUtilState state;

std::string Cut(std::string text, std::size_t max = kMaxText) {
  if (text.size() > max) text.resize(max);
  return text;
}

// Widths above this give the same results once cut to 255 bytes: even a
// centred text then starts beyond the 255th byte.
constexpr int kMaxWidth = 1024;

// A width as a count of bytes: below 0 is 0.
std::size_t Width(int n) { return static_cast<std::size_t>(std::clamp(n, 0, kMaxWidth)); }

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A finite magnitude written with `decimals` digits after the point,
// rounded half away from zero on its exact decimal expansion.
std::string RoundedDigits(double magnitude, std::size_t decimals) {
  // The first call only measures; the buffer then needs one byte more for the terminating zero.
  int length = std::snprintf(nullptr, 0, "%.*f", kExactDecimals, magnitude);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::snprintf(buffer.data(), buffer.size(), "%.*f", kExactDecimals, magnitude);
  std::string exact(buffer.data(), static_cast<std::size_t>(length));

  const std::size_t point = exact.find_first_not_of("0123456789");
  // As the expansion is exact, this single digit decides. 2.5 with 0 decimals sees '5' and gives
  // 3; 1.005 with 2 decimals is stored slightly below that value, sees '4' and gives 1.00. The
  // index stays inside the text only while decimals is below kExactDecimals.
  const bool roundUp = exact[point + 1 + decimals] >= '5';
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
  if (roundUp) {
    // The carry runs over the digits without their point. 9.96875 with 1 decimal starts as "99",
    // turns into "00", gets a leading 1 and ends as "10.0".
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  if (decimals == 0) return digits;
  // There is at least one digit before the point, so digits is longer than decimals and the
  // subtraction cannot wrap.
  return digits.substr(0, digits.size() - decimals) + "." + digits.substr(digits.size() - decimals);
}

}  // namespace

std::string FitText(std::string text, int n) {
  text = Cut(std::move(text));
  const std::size_t width = Width(n);
  if (text.size() < width) return Cut(text + Blanks(width - text.size()));
  return text.substr(0, width);
}

std::string CutWithMark(std::string text, int n) {
  text = Cut(std::move(text));
  const std::size_t width = Width(n);
  if (text.size() <= width) return text;
  // Looks only at what would be lost: "AB" and two blanks at width 2 gives "AB" without a mark.
  if (text.find_first_not_of(' ', width) == std::string::npos) return text.substr(0, width);
  // Too narrow for text and mark: width 2 gives "..". Without this the unsigned subtraction below
  // would wrap.
  if (width <= kCutMark.size()) return std::string(kCutMark.substr(0, width));
  return text.substr(0, width - kCutMark.size()) + std::string(kCutMark);
}

std::string JustifyText(int kind, std::string text, int n) {
  switch (kind) {
    case 1: return JustifyCentre(std::move(text), n);
    case 2: return JustifyRight(std::move(text), n);
    default: return JustifyLeft(std::move(text), n);
  }
}

std::string JustifyLeft(std::string text, int n) {
  text = Cut(std::move(text));
  const std::size_t width = Width(n);
  if (width < text.size()) return text.substr(0, width);
  return Cut(text + Blanks(width - text.size()));
}

std::string JustifyCentre(std::string text, int n) {
  text = Cut(std::move(text));
  const std::size_t width = Width(n);
  // "ABCDEF" at width 3 skips (6 - 3) / 2 = 1 character and gives "BCD".
  if (width < text.size()) return text.substr((text.size() - width) / 2, width);
  const std::size_t left = (width - text.size()) / 2;
  return Cut(Blanks(left) + text + Blanks(width - text.size() - left));
}

std::string JustifyRight(std::string text, int n) {
  text = Cut(std::move(text));
  const std::size_t width = Width(n);
  if (width < text.size()) return text.substr(text.size() - width);
  // The cut takes bytes from the end, so for widths above 255 it is the text that goes first, not
  // the blanks.
  return Cut(Blanks(width - text.size()) + text);
}

std::string RemoveChar(char c, std::string text) {
  text = Cut(std::move(text));
  std::erase(text, c);
  return text;
}

std::string TrimRight(char c, std::string text) {
  text = Cut(std::move(text));
  const std::size_t last = text.find_last_not_of(c);
  // A text that is empty or consists of c alone has no last position and gives the empty text.
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimLeft(char c, std::string text) {
  text = Cut(std::move(text));
  const std::size_t first = text.find_first_not_of(c);
  return first == std::string::npos ? std::string() : text.substr(first);
}

char UpCaseChar(char c) {
  // Where char is signed, bytes from 80h up are negative and would match none of the cases below.
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 'a' + 'A');
  switch (b) {
    case 0x84: return static_cast<char>(0x8E);
    case 0x86: return static_cast<char>(0x8F);
    case 0x94: return static_cast<char>(0x99);
    default: return c;
  }
}

std::string UpCaseText(std::string text) {
  text = Cut(std::move(text));
  std::transform(text.begin(), text.end(), text.begin(), UpCaseChar);
  return text;
}

std::string FormatReal(double x, int d) {
  if (std::isnan(x)) return "NAN";
  // The sign is taken before rounding, so -0.04 with 1 decimal gives "-0.0", while a negative zero
  // gets no sign.
  const std::string sign = x < 0 ? "-" : "";
  if (std::isinf(x)) return sign + "INF";
  // The upper bound keeps RoundedDigits inside its 1100 decimals and costs nothing, since the
  // result is cut to 255 bytes.
  const std::size_t decimals = static_cast<std::size_t>(std::clamp(d, 0, static_cast<int>(kMaxText)));
  return Cut(sign + RoundedDigits(std::fabs(x), decimals));
}

void InitTextUtilities() {
  platform::TheHost().heap.Allocate(kScanRecordBytes);
  state = TextUtilState{};
}

// The last entry's results and error code stay as they are until the next NextScanEntry.
void SetScanPattern(std::string pattern, Byte attributes) {
  state.scan.pattern = Cut(std::move(pattern), kMaxPattern);
  state.scan.attributes = attributes;
  state.scan.searching = false;
}

void NextScanEntry() {
  ScanRecord& scan = state.scan;
  const platform::Dos& dos = platform::TheHost().dos;
  const bool sameSearch =
      scan.searching && scan.searchPattern == scan.pattern && scan.searchAttributes == scan.attributes;
  if (sameSearch) {
    state.error = dos.FindNext(scan.search);
  } else {
    state.error = dos.FindFirst(scan.pattern, scan.attributes, scan.search);
    // Only a successful start is recorded, so after a failed one the next call tries FindFirst
    // again. A search that has run out stays recorded, and further calls go on with FindNext.
    if (state.error == platform::DosError::kNone) {
      scan.searching = true;
      scan.searchPattern = scan.pattern;
      scan.searchAttributes = scan.attributes;
    }
  }
  if (state.error != platform::DosError::kNone) return;
  state.attr = scan.search.attr;
  state.time = scan.search.time;
  state.size = scan.search.size;
  state.name = Cut(scan.search.name, kMaxName);
}

Byte ScanAttr() { return state.attr; }
std::uint32_t ScanTime() { return state.time; }
std::uint32_t ScanSize() { return state.size; }
std::string ScanName() { return state.name; }
int ScanError() { return state.error; }
void ClearScanError() { state.error = 0; }

}  // namespace velta
