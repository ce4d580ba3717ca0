// Code pages 866 (Russian texts) and 437 (the library's Swedish texts).
// Inside the system every text is bytes of one of these code pages; UTF-8
// appears only at the edges (console, trace, script, window title).
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace velta {

enum class CodePage { Cp866, Cp437 };

// Unicode code point of every byte; bytes 0..31 map as the PC screen shows them
// (01h ☺ … 11h ◄ …), 7Fh ⌂.
extern const std::array<char32_t, 256> kCp866ToUnicode;
extern const std::array<char32_t, 256> kCp437ToUnicode;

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

// Compile-time Unicode → code page byte; a character without a byte is a
// compile error (the throw is not a constant expression).
constexpr Byte Encode866(char32_t cp) {
  if (cp < 0x80) return static_cast<Byte>(cp);
  if (cp >= 0x410 && cp <= 0x43F) return static_cast<Byte>(0x80 + (cp - 0x410));
  if (cp >= 0x440 && cp <= 0x44F) return static_cast<Byte>(0xE0 + (cp - 0x440));
  switch (cp) {
    case 0x401: return 0xF0; case 0x451: return 0xF1;
    case 0x404: return 0xF2; case 0x454: return 0xF3;
    case 0x407: return 0xF4; case 0x457: return 0xF5;
    case 0x40E: return 0xF6; case 0x45E: return 0xF7;
    case 0xB0: return 0xF8; case 0x2219: return 0xF9; case 0xB7: return 0xFA;
    case 0x221A: return 0xFB; case 0x2116: return 0xFC; case 0xA4: return 0xFD;
    case 0x25A0: return 0xFE; case 0xA0: return 0xFF;
    case 0x25C4: return 0x11; case 0x25BA: return 0x10; case 0x2191: return 0x18;
    case 0x2193: return 0x19; case 0x2192: return 0x1A; case 0x2190: return 0x1B;
    case 0x25B2: return 0x1E; case 0x25BC: return 0x1F;
    case 0x2591: return 0xB0; case 0x2592: return 0xB1; case 0x2593: return 0xB2;
    case 0x2502: return 0xB3; case 0x2524: return 0xB4; case 0x2561: return 0xB5;
    case 0x2562: return 0xB6; case 0x2556: return 0xB7; case 0x2555: return 0xB8;
    case 0x2563: return 0xB9; case 0x2551: return 0xBA; case 0x2557: return 0xBB;
    case 0x255D: return 0xBC; case 0x255C: return 0xBD; case 0x255B: return 0xBE;
    case 0x2510: return 0xBF; case 0x2514: return 0xC0; case 0x2534: return 0xC1;
    case 0x252C: return 0xC2; case 0x251C: return 0xC3; case 0x2500: return 0xC4;
    case 0x253C: return 0xC5; case 0x255E: return 0xC6; case 0x255F: return 0xC7;
    case 0x255A: return 0xC8; case 0x2554: return 0xC9; case 0x2569: return 0xCA;
    case 0x2566: return 0xCB; case 0x2560: return 0xCC; case 0x2550: return 0xCD;
    case 0x256C: return 0xCE; case 0x2567: return 0xCF; case 0x2568: return 0xD0;
    case 0x2564: return 0xD1; case 0x2565: return 0xD2; case 0x2559: return 0xD3;
    case 0x2558: return 0xD4; case 0x2552: return 0xD5; case 0x2553: return 0xD6;
    case 0x256B: return 0xD7; case 0x256A: return 0xD8; case 0x2518: return 0xD9;
    case 0x250C: return 0xDA; case 0x2588: return 0xDB; case 0x2584: return 0xDC;
    case 0x258C: return 0xDD; case 0x2590: return 0xDE; case 0x2580: return 0xDF;
    default: throw "character has no code page 866 byte";
  }
}

constexpr Byte Encode437(char32_t cp) {
  if (cp < 0x80) return static_cast<Byte>(cp);
  switch (cp) {
    case 0xC7: return 0x80; case 0xFC: return 0x81; case 0xE9: return 0x82;
    case 0xE2: return 0x83; case 0xE4: return 0x84; case 0xE0: return 0x85;
    case 0xE5: return 0x86; case 0xE7: return 0x87; case 0xEA: return 0x88;
    case 0xEB: return 0x89; case 0xE8: return 0x8A; case 0xEF: return 0x8B;
    case 0xEE: return 0x8C; case 0xEC: return 0x8D; case 0xC4: return 0x8E;
    case 0xC5: return 0x8F; case 0xC9: return 0x90; case 0xE6: return 0x91;
    case 0xC6: return 0x92; case 0xF4: return 0x93; case 0xF6: return 0x94;
    case 0xF2: return 0x95; case 0xFB: return 0x96; case 0xF9: return 0x97;
    case 0xFF: return 0x98; case 0xD6: return 0x99; case 0xDC: return 0x9A;
    case 0xE1: return 0xA0; case 0xED: return 0xA1; case 0xF3: return 0xA2;
    case 0xFA: return 0xA3; case 0xF1: return 0xA4; case 0xD1: return 0xA5;
    default: throw "character has no code page 437 byte";
  }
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
    out.bytes[k] = static_cast<char>(k437 ? Encode437(cp) : Encode866(cp));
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
