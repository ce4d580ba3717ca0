/*
 * Turns the text of a BDF font into a driver::Font indexed by code page 866 byte. ReadBdf parses
 * the whole text into glyphs keyed by code point, picks those the code page maps to, raises ascent
 * and descent until every picked box fits, then draws each glyph into a cell of that common
 * height. The parsing functions share one line cursor, so each continues where the last stopped. A
 * failure yields no font and leaves its reason in the caller's string, if one was given.
 */
#include "tools/fontconv/bdf.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "platform/plaintext.h"
#include "platform/codepage.h"

namespace velta::fontconv {

namespace {

constexpr int kMaxCell = 64;
// Bounds both sides of every box in the font, even of glyphs that are never drawn; a bitmap row
// thus takes at most 128 bytes.
constexpr int kMaxBox = 1024;

// One glyph as the BDF gives it: a box of w × h pixels whose lower-left
// corner lies (xOff, yOff) from the origin on the baseline.
struct BdfGlyph {
  int advance = 0;
  int w = 0, h = 0, xOff = 0, yOff = 0;
  std::vector<std::vector<Byte>> rows;  // top row first, ceil(w / 8) bytes each

  // The leftmost pixel is the top bit: column 10 is bit 5 of byte 1.
  bool Ink(int col, int row) const { return (rows[row][col / 8] >> (7 - col % 8)) & 1; }
};

struct BdfFont {
  std::optional<int> ascent, descent;
  std::map<char32_t, BdfGlyph> glyphs;
};

// The text split into lines, each split into words.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  // A last line without a newline still counts; at_ then passes the end and the next call returns
  // false.
  bool Next(std::vector<std::string_view>& words) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    words = platform::SplitWords(text_.substr(at_, end - at_));
    at_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The whole word must be a number: "-3" passes, while "12x", "+5", an int overflow or a missing
// word give nothing.
std::optional<int> Number(const std::vector<std::string_view>& words, std::size_t i) {
  if (i >= words.size()) return std::nullopt;
  int value = 0;
  const char* end = words[i].data() + words[i].size();
  auto [ptr, ec] = std::from_chars(words[i].data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Digits beyond the needed bytes are ignored; a short word or a non-hex digit fails the row.
std::optional<std::vector<Byte>> HexRow(std::string_view word, int bytes) {
  if (word.size() < std::size_t(bytes) * 2) return std::nullopt;
  std::vector<Byte> row(bytes);
  for (int i = 0; i < bytes; ++i) {
    const char* first = word.data() + i * 2;
    auto [ptr, ec] = std::from_chars(first, first + 2, row[i], 16);
    if (ec != std::errc() || ptr != first + 2) return std::nullopt;
  }
  return row;
}

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

bool ReadBitmap(Lines& lines, BdfGlyph& g) {
  std::vector<std::string_view> words;
  const int bytes = (g.w + 7) / 8;
  for (int r = 0; r < g.h; ++r) {
    if (!lines.Next(words) || words.empty()) return false;
    auto row = HexRow(words[0], bytes);
    if (!row) return false;
    g.rows.push_back(std::move(*row));
  }
  return true;
}

// Reads from after STARTCHAR up to ENDCHAR. `encoding` is -1 for a glyph
// without a standard encoding.
bool ReadGlyph(Lines& lines, int& encoding, BdfGlyph& g, std::string* why) {
  std::vector<std::string_view> words;
  bool box = false;
  encoding = -1;
  while (lines.Next(words)) {
    if (words.empty()) continue;
    const std::string_view key = words[0];
    if (key == "ENDCHAR") return box || Fail(why, "glyph without BBX");
    if (key == "ENCODING") {
      // A missing or malformed number counts as -1, so the glyph is dropped later rather than
      // failing the font.
      encoding = Number(words, 1).value_or(-1);
    } else if (key == "DWIDTH") {
      auto dx = Number(words, 1);
      if (!dx) return Fail(why, "bad DWIDTH");
      g.advance = *dx;
    } else if (key == "BBX") {
      auto w = Number(words, 1), h = Number(words, 2), x = Number(words, 3), y = Number(words, 4);
      if (!w || !h || !x || !y || *w < 0 || *h < 0 || *w > kMaxBox || *h > kMaxBox)
        return Fail(why, "bad BBX");
      g.w = *w, g.h = *h, g.xOff = *x, g.yOff = *y;
      box = true;
    } else if (key == "BITMAP") {
      // BBX has to come before BITMAP, because its height tells how many lines to consume and its
      // width how many bytes each must hold.
      if (!box || !ReadBitmap(lines, g)) return Fail(why, "bad BITMAP");
    }
  }
  return Fail(why, "glyph without ENDCHAR");
}

std::optional<BdfFont> Parse(std::string_view text, std::string* why) {
  Lines lines(text);
  std::vector<std::string_view> words;
  if (!lines.Next(words) || words.empty() || words[0] != "STARTFONT") {
    Fail(why, "not a BDF font");
    return std::nullopt;
  }
  BdfFont font;
  while (lines.Next(words)) {
    if (words.empty()) continue;
    if (words[0] == "FONT_ASCENT") font.ascent = Number(words, 1);
    else if (words[0] == "FONT_DESCENT") font.descent = Number(words, 1);
    else if (words[0] == "STARTCHAR") {
      int encoding = -1;
      BdfGlyph g;
      if (!ReadGlyph(lines, encoding, g, why)) return std::nullopt;
      // Encodings of 0 and below are read but not kept; a repeated encoding replaces the earlier
      // glyph.
      if (encoding > 0) font.glyphs[static_cast<char32_t>(encoding)] = std::move(g);
    } else if (words[0] == "ENDFONT") {
      return font;
    }
  }
  Fail(why, "font without ENDFONT");
  return std::nullopt;
}

// The glyphs of the font that code page 866 bytes take, by byte.
std::map<int, const BdfGlyph*> Cp866Glyphs(const BdfFont& bdf) {
  std::map<int, const BdfGlyph*> chosen;
  for (int b = 0; b < 256; ++b) {
    auto it = bdf.glyphs.find(kCp866ToUnicode[b]);
    if (it != bdf.glyphs.end()) chosen[b] = &it->second;
  }
  return chosen;
}

void Render(const BdfGlyph& g, int ascent, int height, driver::Font& font, Byte ch) {
  const int rowBytes = font.RowBytes(ch);
  font.glyph[ch].assign(std::size_t(height) * rowBytes, 0);
  for (int r = 0; r < g.h; ++r) {
    // With ascent 12, yOff -3 and h 10, rows land on 5 to 14; those from 12 down lie below the
    // baseline.
    const int row = ascent - (g.yOff + g.h - r);
    for (int c = 0; c < g.w; ++c) {
      const int x = g.xOff + c;
      // Ink left of the origin or past the advance width is cut off, so font.width[ch] must be set
      // before the call.
      if (!g.Ink(c, r) || x < 0 || x >= font.width[ch] || row < 0 || row >= height) continue;
      font.glyph[ch][row * rowBytes + x / 8] |= static_cast<Byte>(0x80 >> (x % 8));
    }
  }
}

}  // namespace

std::optional<driver::Font> ReadBdf(std::string_view text, std::string* why) {
  auto bdf = Parse(text, why);
  if (!bdf) return std::nullopt;
  if (!bdf->ascent || !bdf->descent) {
    Fail(why, "FONT_ASCENT or FONT_DESCENT missing");
    return std::nullopt;
  }
  const auto chosen = Cp866Glyphs(*bdf);
  int ascent = *bdf->ascent, descent = *bdf->descent;
  for (const auto& [b, g] : chosen) {
    // An empty box has no ink, so its offset must not enlarge the cell.
    if (g->h == 0) continue;
    // Declared 12 and 3, a glyph with yOff -5 and h 18 raises them to 13 and 5, a cell of 18 rows.
    ascent = std::max(ascent, g->yOff + g->h);
    descent = std::max(descent, -g->yOff);
  }
  if (ascent < 1 || descent < 0 || ascent + descent > kMaxCell) {
    Fail(why, "cell height outside 1..64");
    return std::nullopt;
  }
  driver::Font font;
  font.height = ascent + descent;
  font.base = descent;
  for (const auto& [b, g] : chosen) {
    if (g->advance < 0 || g->advance > 64) {
      Fail(why, "character wider than 64 pixels");
      return std::nullopt;
    }
    font.width[b] = static_cast<Byte>(g->advance);
    Render(*g, ascent, font.height, font, static_cast<Byte>(b));
  }
  return font;
}

}  // namespace velta::fontconv
