// The plain-text helpers: the words of a line, and ASCII capitals that leave
// the letters of code page 866 alone.
#include "platform/plaintext.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace velta::platform::testing {
namespace {

using namespace velta::literals;
using Words = std::vector<std::string_view>;

TEST(PlainText, SplitWordsTakesTheRunsBetweenSpacesTabsAndCarriageReturns) {
  const struct {
    std::string_view line;
    Words words;
  } cases[] = {
      {"", {}},
      {" \t\r ", {}},
      {"MODE 1", {"MODE", "1"}},
      {"\t PALETTE  0\t63 \r", {"PALETTE", "0", "63"}},
      {"a\vb\nc", {"a\vb\nc"}},  // only the three blanks part words
  };
  for (const auto& c : cases) EXPECT_EQ(SplitWords(c.line), c.words) << '"' << c.line << '"';
}

TEST(PlainText, AsciiUpperChangesOnlyLatinSmallLetters) {
  EXPECT_EQ(AsciiUpper(std::string("vyr$0001.tmp az@[`{")), "VYR$0001.TMP AZ@[`{");
  // Cyrillic letters (and the three bytes that code page 437 would make
  // capitals) stay as they are.
  const std::string cyrillic(" абв ЖЯя"_cp866);
  EXPECT_EQ(AsciiUpper(cyrillic), cyrillic);
  for (int b : {0x84, 0x86, 0x94, 0xA0, 0xE0, 0xFF}) EXPECT_EQ(AsciiUpper(static_cast<char>(b)), static_cast<char>(b)) << b;
}

}  // namespace
}  // namespace velta::platform::testing
