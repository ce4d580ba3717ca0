// Code pages 866 (Russian texts) and 437 (the library's Swedish texts).
// Inside the system every text is bytes of one of these code pages; UTF-8
// appears only at the edges (console, trace, script, window title).
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage_tables.h"
#include "platform/types.h"

namespace velta {

enum class CodePage { Cp866, Cp437 };


// Bytes to UTF-8. Control bytes 07h (bell), 08h, 09h, 0Ah, 0Dh stay controls
// when `controls` is true (console output); otherwise they become their
// screen glyphs.
std::string ToUtf8(std::string_view bytes, CodePage page = CodePage::Cp866,
                   bool controls = true);
// One code point to its byte in the code page, if it has one. ASCII controls
// map to themselves.
std::optional<Byte> FromUnicode(char32_t cp, CodePage page = CodePage::Cp866);
// UTF-8 text to code page bytes; characters without a byte become '?'.
std::string FromUtf8(std::string_view utf8, CodePage page = CodePage::Cp866);

namespace detail {

constexpr char32_t DecodeAt(const char* s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) { ++i; return b; }
  int n = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  char32_t cp = b & (0x3F >> n);
  for (int k = 0; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + 1 + k]) & 0x3F);
  i += n + 1;
  return cp;
}

// Compile-time Unicode → code page byte, from the code page's table (ASCII,
// controls included, stays itself); a character without a byte is a
// compile error (the throw is not a constant expression).
constexpr Byte EncodeWith(const std::array<char32_t, 256>& table, char32_t cp) {
  if (cp < 0x80) return static_cast<Byte>(cp);
  for (int b = 1; b < 256; ++b)
    if (table[b] == cp) return static_cast<Byte>(b);
  throw "character has no byte in the code page";
}

template <std::size_t N>
struct Utf8Literal {
  char chars[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
};

template <std::size_t N>
constexpr std::size_t CodePointCount(const Utf8Literal<N>& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < N;) { DecodeAt(s.chars, i); ++n; }
  return n;
}

template <std::size_t M>
struct EncodedText {
  char bytes[M + 1]{};
  constexpr std::string_view view() const { return {bytes, M}; }
  constexpr operator std::string_view() const { return view(); }
  std::string str() const { return std::string(bytes, M); }
};

template <Utf8Literal S, bool k437>
consteval auto EncodeLiteral() {
  constexpr std::size_t m = CodePointCount(S);
  EncodedText<m> out{};
  std::size_t i = 0;
  for (std::size_t k = 0; k < m; ++k) {
    char32_t cp = DecodeAt(S.chars, i);
    out.bytes[k] = static_cast<char>(EncodeWith(k437 ? kCp437ToUnicode : kCp866ToUnicode, cp));
  }
  return out;
}

template <Utf8Literal S, bool k437>
inline constexpr auto kEncoded = EncodeLiteral<S, k437>();

}  // namespace detail

namespace literals {

// "Выход"_cp866: the exact code page 866 bytes of a text written in UTF-8,
// computed at compile time, as a std::string_view over static storage.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp866() { return detail::kEncoded<S, false>.view(); }

// The same for code page 437 (the Swedish texts).
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp437() { return detail::kEncoded<S, true>.view(); }

}  // namespace literals
}  // namespace velta
