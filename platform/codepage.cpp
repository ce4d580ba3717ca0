/*
 * Converts text between UTF-8 and the bytes of code page 866 or 437, by way of Unicode code points
 * in both directions. ToUtf8 indexes the page's table by byte and encodes the result; FromUtf8
 * decodes each sequence and passes it to FromUnicode, which searches a reverse table sorted by
 * code point. Input that cannot be decoded or has no byte becomes '?' and the conversion goes on.
 */
#include "platform/codepage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace velta {

namespace {

const std::array<char32_t, 256>& Table(CodePage page) {
  return page == CodePage::Cp437 ? kCp437ToUnicode : kCp866ToUnicode;
}

// Code point → byte for the upper half and the screen glyphs of one code
// page, sorted by code point.
using ReverseTable = std::vector<std::pair<char32_t, Byte>>;

ReverseTable MakeReverse(const std::array<char32_t, 256>& table) {
  ReverseTable r;
  for (int b = 1; b < 256; ++b) {
    // FromUnicode answers ASCII without the table, so it is left out here; 7Fh stays in, so that
    // U+2302 finds its byte.
    if (b >= 0x20 && b < 0x7F) continue;
    r.emplace_back(table[b], static_cast<Byte>(b));
  }
  std::sort(r.begin(), r.end());
  return r;
}

const ReverseTable& Reverse(CodePage page) {
  // Both tables are built on the first call, whichever page it asks for, and last until the
  // program ends, so the returned reference stays valid.
  static const ReverseTable cp866 = MakeReverse(kCp866ToUnicode);
  static const ReverseTable cp437 = MakeReverse(kCp437ToUnicode);
  return page == CodePage::Cp437 ? cp437 : cp866;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool StaysControl(Byte b) {
  return b == 0x07 || b == 0x08 || b == 0x09 || b == 0x0A || b == 0x0D;
}

// Decodes one UTF-8 sequence at `i` and moves past it; a malformed sequence
// yields nullopt and skips one byte.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) { ++i; return b; }
  int n = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  // i + n is the sequence's last byte: one cut off by the end of the text is refused before any
  // byte beyond it is read.
  if (n < 0 || i + n >= s.size()) { ++i; return std::nullopt; }
  // The mask keeps the lead byte's payload bits. For D0h 96h, n is 1, D0h & 1Fh gives 10h, and the
  // loop makes it 10h << 6 | 16h = 416h (Ж).
  char32_t cp = b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) { ++i; return std::nullopt; }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += n + 1;
  return cp;
}

}  // namespace

std::string ToUtf8(std::string_view bytes, CodePage page, bool controls) {
  const auto& table = Table(page);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // char may be signed; without the cast, bytes from 80h up could become negative indices.
    auto b = static_cast<Byte>(c);
    if (controls && StaysControl(b)) {
      out += c;
    } else {
      AppendUtf8(out, table[b]);
    }
  }
  return out;
}

std::optional<Byte> FromUnicode(char32_t cp, CodePage page) {
  if (cp < 0x80) return static_cast<Byte>(cp);
  const auto& r = Reverse(page);
  // Byte 0 sorts before every stored byte, so the search lands on the first entry for cp if there
  // is one: 416h finds 86h in page 866.
  auto it = std::lower_bound(r.begin(), r.end(), std::make_pair(cp, Byte{0}));
  if (it != r.end() && it->first == cp) return it->second;
  return std::nullopt;
}

std::string FromUtf8(std::string_view utf8, CodePage page) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    auto cp = NextCodePoint(utf8, i);
    auto b = cp ? FromUnicode(*cp, page) : std::nullopt;
    out += static_cast<char>(b ? *b : '?');
  }
  return out;
}

}  // namespace velta
