/*
 * Tests ParseVideoMode, which reads a short text that describes a screen: its type, size, number
 * of colours and palette. The two descriptors shipped with the program are parsed and checked for
 * their line ends. The other tests build texts from one valid two-colour mode, first varying the
 * layout in ways that must not matter and then breaking one rule or another, where the parser must
 * return nothing.
 */
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "driver/picture.h"
#include "tests/codecs/codec_files.h"

namespace velta::driver {
namespace {

// A file that cannot be read gives an empty string. The parser refuses that, so a missing file
// fails the test at its first assertion.
std::string Shipped(const char* name) {
  auto bytes = test::ReadBytes(test::DataPath(name));
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(VideoMode, ShippedEgaDescriptor) {
  auto mode = ParseVideoMode(Shipped("KvEga.Com"));
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->screenType, 8);
  EXPECT_EQ(mode->width, 640);
  EXPECT_EQ(mode->height, 350);
  EXPECT_EQ(mode->colours, 16);
  EXPECT_EQ(mode->palette, kEgaPalette);
}

TEST(VideoMode, ShippedCgaDescriptor) {
  auto mode = ParseVideoMode(Shipped("KvCga.Com"));
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->screenType, 6);
  EXPECT_EQ(mode->width, 640);
  EXPECT_EQ(mode->height, 200);
  EXPECT_EQ(mode->colours, 2);
  // The whole 16-entry array is compared, so the entries after the second must match as well.
  EXPECT_EQ(mode->palette, kTwoColourPalette);
}

TEST(VideoMode, ShippedFilesHaveDosLineEnds) {
  for (const char* name : {"KvEga.Com", "KvCga.Com"}) {
    const std::string text = Shipped(name);
    ASSERT_FALSE(text.empty()) << name;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Looks only at the byte before each LF; the test for i > 0 keeps an LF at the very start
      // from reading before the text.
      if (text[i] == '\n') {
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << name << " at " << i;
      }
    }
  }
}

const std::string kTwo = "palette 000000 FFFFFF\n";

// Each part brings its own line end, so an empty string leaves that key out completely, as the
// cases with a missing key do.
std::string Mode(const std::string& type, const std::string& width, const std::string& height,
                 const std::string& colours, const std::string& palette = kTwo) {
  return "VELTA VIDEO MODE 1\n" + type + width + height + colours + palette;
}

const std::string kType = "type 6\n", kWidth = "width 640\n", kHeight = "height 200\n", kColours = "colours 2\n";

TEST(VideoMode, LayoutFreedoms) {
  // Every text describes the same 640 by 200 mode, so one set of checks serves them all. Comments
  // and empty lines may even come before the heading line, whose words may be parted by a tab or
  // several blanks.
  struct Case {
    const char* what;
    std::string text;
  } const cases[] = {
      {"LF line ends", Mode(kType, kWidth, kHeight, kColours)},
      {"keys in any order", "VELTA VIDEO MODE 1\n" + kTwo + kColours + kHeight + kWidth + kType},
      {"no final line end", Mode(kType, kWidth, kHeight, kColours, "palette 000000 FFFFFF")},
      {"blanks, tabs, comments, empty lines",
       "# two colours\r\n\r\nVELTA  VIDEO MODE\t1\r\n  type\t6 \r\n# size\r\nwidth 640\r\n\r\n" + kHeight +
           kColours + kTwo},
      {"Ctrl-Z ends the text", Mode(kType, kWidth, kHeight, kColours) + "\x1A" + "junk\n"},
      {"lower case hex", Mode(kType, kWidth, kHeight, kColours, "palette 000000 ffffff\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto mode = ParseVideoMode(c.text);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->screenType, 6);
    EXPECT_EQ(mode->width, 640);
    EXPECT_EQ(mode->height, 200);
    EXPECT_EQ(mode->colours, 2);
    EXPECT_EQ(mode->palette[1], 0xFFFFFFu);
  }
}

TEST(VideoMode, InvalidDescriptorsAreRefused) {
  std::string sixteen = "palette";
  // Fifteen colours, one fewer than the case with 16 colours needs.
  for (int i = 0; i < 15; ++i) sixteen += " 123456";
  // Several values would be right as numbers and are refused for their form: 0x280 is 640,
  // 0000000640 is too long, and 0FFFFFF has seven digits. The case with 4 colours has a matching
  // palette, so the count alone is at fault. The binary case gives its length because the bytes
  // contain zeros, which would otherwise end the string early.
  struct Case {
    const char* what;
    std::string text;
  } const cases[] = {
      {"empty", ""},
      {"binary", std::string("\xB8\x00\x4C\xCD\x21\x00\xFF", 7)},
      {"wrong first line", "VELTA VIDEO MODE 2\n" + kType + kWidth + kHeight + kColours + kTwo},
      {"first line late", kType + "VELTA VIDEO MODE 1\n" + kWidth + kHeight + kColours + kTwo},
      {"first line with more", "VELTA VIDEO MODE 1 EGA\n" + kType + kWidth + kHeight + kColours + kTwo},
      {"no type", Mode("", kWidth, kHeight, kColours)},
      {"no width", Mode(kType, "", kHeight, kColours)},
      {"no height", Mode(kType, kWidth, "", kColours)},
      {"no colours", Mode(kType, kWidth, kHeight, "")},
      {"no palette", Mode(kType, kWidth, kHeight, kColours, "")},
      {"duplicate key", Mode(kType, kWidth, kHeight, kColours) + kWidth},
      {"unknown key", Mode(kType, kWidth, kHeight, kColours) + "depth 4\n"},
      {"key in capitals", Mode("TYPE 6\n", kWidth, kHeight, kColours)},
      {"type 0", Mode("type 0\n", kWidth, kHeight, kColours)},
      {"type 65536", Mode("type 65536\n", kWidth, kHeight, kColours)},
      {"width 0", Mode(kType, "width 0\n", kHeight, kColours)},
      {"width 1025", Mode(kType, "width 1025\n", kHeight, kColours)},
      {"height 2000", Mode(kType, kWidth, "height 2000\n", kColours)},
      {"negative width", Mode(kType, "width -640\n", kHeight, kColours)},
      {"signed width", Mode(kType, "width +640\n", kHeight, kColours)},
      {"hex width", Mode(kType, "width 0x280\n", kHeight, kColours)},
      {"long number", Mode(kType, "width 0000000640\n", kHeight, kColours)},
      {"value missing", Mode(kType, "width\n", kHeight, kColours)},
      {"two values", Mode(kType, "width 640 350\n", kHeight, kColours)},
      {"colours 4", Mode(kType, kWidth, kHeight, "colours 4\n", "palette 000000 FFFFFF 00FF00 FF0000\n")},
      {"colours 256", Mode(kType, kWidth, kHeight, "colours 256\n")},
      {"palette too short", Mode(kType, kWidth, kHeight, "colours 16\n", sixteen + "\n")},
      {"palette too long", Mode(kType, kWidth, kHeight, kColours, "palette 000000 FFFFFF 000000\n")},
      {"bad hex digit", Mode(kType, kWidth, kHeight, kColours, "palette 000000 FFFFFG\n")},
      {"seven digits", Mode(kType, kWidth, kHeight, kColours, "palette 000000 0FFFFFF\n")},
      {"signed colour", Mode(kType, kWidth, kHeight, kColours, "palette 000000 -FFFFF\n")},
      {"NUL inside", Mode(kType, std::string("width 6\0" "40\n", 10), kHeight, kColours)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ParseVideoMode(c.text));
  }
}

}  // namespace
}  // namespace velta::driver
