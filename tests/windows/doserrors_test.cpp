/*
 * Checks DosErrorText, which turns an error code into a Swedish text in code page 437: codes with
 * their exact texts, codes that fall back to the unknown text, and codes that must share a text.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/windows/doserrors.h"
#include "platform/codepage.h"

namespace velta {
namespace {

using namespace velta::literals;

TEST(DosErrorText, KnownCodesGiveTheirTexts) {
  struct Case {
    int code;
    std::string_view text;
  };
  const Case cases[] = {
      {1, "Okänt fel har uppstått (1)"_cp437},
      {2, "Hittar ingen fil"_cp437},
      {18, "Inga fler filer"_cp437},
      {36, "Ingen plats i delad buffert"_cp437},
      {50, "Nätverksförfrågan är inte möjlig"_cp437},
      {72, "Skriv eller Disk-omdirigering tillfälligt stoppad"_cp437},
      {88, "Fel på näverksenhet"_cp437},
      {100, "Läsfel på enheten"_cp437},
      {106, "Ogiltigt numeriskt format"_cp437},
      {150, "Enheten är skrivskyddad"_cp437},
      {159, "Skrivarpappret slut"_cp437},
      {162, "Hårdvarufel"_cp437},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(DosErrorText(c.code), c.text);
  }
}

TEST(DosErrorText, CodesOutsideTheTableAreUnknown) {
  const std::string unknown(std::string_view("Ett okänt fel har uppstått"_cp437));
  for (int code : {0, 14, 37, 49, 73, 79, 81, 89, 99, 107, 149, 163, 255, -1}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(DosErrorText(code), unknown);
  }
}

TEST(DosErrorText, SharedTextsAndTheLowByte) {
  EXPECT_EQ(DosErrorText(65), DosErrorText(5));
  EXPECT_EQ(DosErrorText(67), DosErrorText(53));
  for (int code = 19; code <= 31; ++code) {
    SCOPED_TRACE(code);
    // Codes 19 to 31 repeat as 150 to 162, so 19 + 131 = 150 has the text of 19. The exceptions
    // are 28 against 159 and 31 against 162, which have texts of their own.
    if (code == 28 || code == 31) {
      EXPECT_NE(DosErrorText(code + 131), DosErrorText(code));
    } else {
      EXPECT_EQ(DosErrorText(code + 131), DosErrorText(code));
    }
  }
  // Only the low byte counts: 258 is 0x102 and reads as 2, 356 is 0x164 and reads as 100. By the
  // same rule the -1 above is 255.
  EXPECT_EQ(DosErrorText(258), DosErrorText(2));
  EXPECT_EQ(DosErrorText(256 + 100), DosErrorText(100));
  EXPECT_EQ(DosErrorText(0x10000 + 14), DosErrorText(14));
}

}  // namespace
}  // namespace velta
