/*
 * Checks the conversion between UTF-8 and the single-byte code pages 866 and 437. The literals and
 * the runtime functions are compared with the same byte ranges, so the two ways of converting
 * cannot drift apart unnoticed. Code page 866 is the default where a call names none, and input
 * without a matching byte turns into a question mark instead of failing.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace velta {
namespace {

using namespace velta::literals;

// The counter is an int so that a last value of FFh ends the loop; a byte would wrap to 0 and
// never pass it.
std::string Bytes(int first, int last) {
  std::string s;
  for (int b = first; b <= last; ++b) s += static_cast<char>(b);
  return s;
}

// Bytes 80h..FFh of code page 866, in order.
constexpr const char* kCp866Upper =
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";

// Bytes 01h..1Fh as the screen shows them.
constexpr const char* kScreenGlyphs = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";

TEST(CodePage, LiteralOfTheWholeUpperHalfIsBytes80ToFF) {
  // Being constexpr, the literal must convert at compile time, so a character it cannot convert
  // there breaks the build.
  constexpr std::string_view literal =
      "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
      "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
      "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0"_cp866;
  EXPECT_EQ(std::string(literal), Bytes(0x80, 0xFF));
}

TEST(CodePage, TableAgreesWithTheLiteralsBothWays) {
  EXPECT_EQ(ToUtf8(Bytes(0x80, 0xFF), CodePage::Cp866, false), kCp866Upper);
  EXPECT_EQ(FromUtf8(kCp866Upper), Bytes(0x80, 0xFF));
  EXPECT_EQ(ToUtf8(Bytes(0x01, 0x1F), CodePage::Cp866, false), kScreenGlyphs);
  EXPECT_EQ(FromUtf8(kScreenGlyphs), Bytes(0x01, 0x1F));
  EXPECT_EQ(ToUtf8("\x7F", CodePage::Cp866, false), "⌂");
  EXPECT_EQ(std::string("►◄↑↓→←▲▼"_cp866), "\x10\x11\x18\x19\x1A\x1B\x1E\x1F");
}

TEST(CodePage, QuotedTextsKeepTheirExactBytes) {
  EXPECT_EQ(std::string("◄─┘"_cp866), "\x11\xC4\xD9");
  EXPECT_EQ(std::string("■"_cp866), "\xFE");
  EXPECT_EQ(std::string("│"_cp866), "\xB3");
  // A Latin p inside a Russian word stays 70h.
  EXPECT_EQ(std::string("Сохpанить"_cp866), "\x91\xAE\xE5\x70\xA0\xAD\xA8\xE2\xEC");
  EXPECT_EQ(ToUtf8("Сохpанить"_cp866), "Сохpанить");
}

TEST(CodePage, SwedishLettersOfCodePage437) {
  constexpr std::string_view letters = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ"_cp437;
  EXPECT_EQ(std::string(letters), Bytes(0x80, 0x9A));
  EXPECT_EQ(std::string("áíóúñÑ"_cp437), Bytes(0xA0, 0xA5));
  EXPECT_EQ(ToUtf8(letters, CodePage::Cp437), "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ");
  EXPECT_EQ(FromUtf8("Läsfel på enheten", CodePage::Cp437), std::string("Läsfel på enheten"_cp437));
  EXPECT_EQ(ToUtf8("\xE0\xE1\xFB", CodePage::Cp437), "αß√");
  EXPECT_EQ(ToUtf8("\xB3\xDB", CodePage::Cp437), "│█");
}

TEST(CodePage, ControlsStayControlsOnlyWhenAsked) {
  const std::string controls = "\x07\x08\x09\x0A\x0D";
  EXPECT_EQ(ToUtf8(controls, CodePage::Cp866, true), controls);
  EXPECT_EQ(ToUtf8(controls, CodePage::Cp866, false), "•◘○◙♪");
  // Even with controls kept, 01h and 1Bh come out as glyphs: the flag spares only certain codes,
  // such as the five above.
  EXPECT_EQ(ToUtf8("\x01\x1B", CodePage::Cp866, true), "☺←");
}

TEST(CodePage, CharactersWithoutAByteBecomeQuestionMarks) {
  EXPECT_EQ(FromUnicode(U'€'), std::nullopt);
  EXPECT_EQ(FromUnicode(U'ä'), std::nullopt);
  EXPECT_EQ(FromUnicode(U'ä', CodePage::Cp437), Byte{0x84});
  EXPECT_EQ(FromUnicode(U'\n'), Byte{0x0A});
  EXPECT_EQ(FromUtf8("a€b"), "a?b");
  EXPECT_EQ(FromUtf8("a\xD0"), "a?");           // cut short
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(FromUtf8("\xFF" "b"), "?b");        // not UTF-8
  // D0h announces a second byte, but 41h cannot continue it: the lead byte alone becomes the
  // question mark and the A is decoded afresh, not swallowed.
  EXPECT_EQ(FromUtf8("\xD0\x41"), "?A");        // continuation missing
}

}  // namespace
}  // namespace velta
