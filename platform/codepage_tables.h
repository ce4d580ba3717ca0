// The code pages' tables: the Unicode code point of every byte, for the
// conversions at the edges and for the compile-time literals alike.
#pragma once
#include <array>

namespace velta {

namespace detail {

// Bytes 00h..7Fh as the PC screen shows them: the glyphs of 01h..1Fh and 7Fh,
// ASCII between. Shared by both code pages.
constexpr std::array<char32_t, 128> kLowHalf = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    ' ', '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', ',', '-', '.', '/',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', '=', '>', '?',
    '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\\', ']', '^', '_',
    '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
    'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{', '|', '}', '~', 0x2302,
};

// B0h..DFh: shades and box drawing, the same in both code pages.
constexpr std::array<char32_t, 48> kBoxDrawing = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
};

constexpr std::array<char32_t, 16> kCp866Tail = {
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

constexpr std::array<char32_t, 48> kCp437Letters = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
};

constexpr std::array<char32_t, 32> kCp437Tail = {
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr std::array<char32_t, 256> MakeCp866() {
  std::array<char32_t, 256> t{};
  for (int i = 0; i < 128; ++i) t[i] = kLowHalf[i];
  for (int i = 0; i < 48; ++i) t[0x80 + i] = 0x0410 + i;  // А..Я, а..п
  for (int i = 0; i < 48; ++i) t[0xB0 + i] = kBoxDrawing[i];
  for (int i = 0; i < 16; ++i) t[0xE0 + i] = 0x0440 + i;  // р..я
  for (int i = 0; i < 16; ++i) t[0xF0 + i] = kCp866Tail[i];
  return t;
}

constexpr std::array<char32_t, 256> MakeCp437() {
  std::array<char32_t, 256> t{};
  for (int i = 0; i < 128; ++i) t[i] = kLowHalf[i];
  for (int i = 0; i < 48; ++i) t[0x80 + i] = kCp437Letters[i];
  for (int i = 0; i < 48; ++i) t[0xB0 + i] = kBoxDrawing[i];
  for (int i = 0; i < 32; ++i) t[0xE0 + i] = kCp437Tail[i];
  return t;
}

}  // namespace detail

// Unicode code point of every byte; bytes 0..31 map as the PC screen shows them
// (01h ☺ … 11h ◄ …), 7Fh ⌂.
inline constexpr std::array<char32_t, 256> kCp866ToUnicode = detail::MakeCp866();
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = detail::MakeCp437();

}  // namespace velta
