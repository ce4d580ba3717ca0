/*
 * Runs short scripts through ParseScript and compares the commands, their line numbers and the
 * error messages with literal expectations. Describe turns a command into a string, and Parsed
 * does so for a whole script, splitting a text command into one entry per byte so that key and
 * type lines are compared in the same notation. KeyByName is tested directly against a table of
 * its own.
 */
#include "platform/script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velta::platform {
namespace {

using Kind = ScriptCommand::Kind;

// One command as text, for comparing whole lists readably.
std::string Describe(const ScriptCommand& c) {
  std::ostringstream s;
  switch (c.kind) {
    // The conversion to int makes the stream print a number; a byte-sized character type would
    // come out as a character.
    case Kind::Char: s << "char " << int(c.code); break;
    case Kind::Extended: s << "ext " << int(c.code); break;
    case Kind::Move: s << "move " << c.x << " " << c.y; break;
    case Kind::Press: s << "press"; break;
    case Kind::Release: s << "release"; break;
    case Kind::Wait: s << "wait " << c.ms; break;
    case Kind::Snap: s << "snap " << c.name; break;
    case Kind::Close: s << "close"; break;
    // Parsed splits up text commands itself and doesn't pass them here, so the typed content is
    // left out.
    case Kind::Text: s << "text"; break;
  }
  return s.str();
}

// The commands of a script, a text's characters each as the key it gives.
std::vector<std::string> Parsed(std::string_view text, std::string* error = nullptr) {
  std::string e;
  auto commands = ParseScript(text, e);
  if (error) *error = e;
  std::vector<std::string> out;
  // A refused script gives an empty list, just as a script of comments does; a caller tells them
  // apart by the error.
  if (commands) {
    for (const ScriptCommand& c : *commands) {
      if (c.kind != Kind::Text) {
        out.push_back(Describe(c));
        continue;
      }
      // The cast keeps bytes above 127 positive: Ж is 134 in code page 866, but would read -122
      // through a signed char.
      for (char ch : c.name) out.push_back("char " + std::to_string(static_cast<Byte>(ch)));
    }
  }
  return out;
}

TEST(Script, LinesBecomeOneCommandPerEvent) {
  using Out = std::vector<std::string>;
  // A click yields two commands, and one key line yields a command per name. In "type  #x" the
  // first space ends the command word and the second is typed, giving 32, 35, 120; a # there
  // starts no comment.
  struct Case {
    const char* line;
    Out commands;
  } cases[] = {
      {"key Enter", {"char 13"}},
      {"key F1 ShiftF10 AltF1 F10", {"ext 59", "ext 93", "ext 104", "ext 68"}},
      {"key Esc Tab ShiftTab Backspace Space", {"char 27", "char 9", "ext 15", "char 8", "char 32"}},
      {"key Up Down Left Right PgUp PgDn", {"ext 72", "ext 80", "ext 75", "ext 77", "ext 73", "ext 81"}},
      {"key Home End Ins Del", {"ext 71", "ext 79", "ext 82", "ext 83"}},
      {"key a Ж # 1", {"char 97", "char 134", "char 35", "char 49"}},
      {"type Дa p", {"char 132", "char 97", "char 32", "char 112"}},
      {"type  #x", {"char 32", "char 35", "char 120"}},
      {"move 10 -3", {"move 10 -3"}},
      {"click", {"press", "release"}},
      {"press", {"press"}},
      {"release", {"release"}},
      {"wait 250", {"wait 250"}},
      {"snap title-1", {"snap title-1"}},
      {"close", {"close"}},
      {"  key\tEsc  ", {"char 27"}},
      {"# key Enter", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    EXPECT_EQ(Parsed(c.line, &error), c.commands);
    EXPECT_EQ(error, "");
  }
}

// A typed text is kept as its bytes, whatever its length: a line of a
// million characters is one command of a million bytes.
TEST(Script, ATypedTextIsKeptCompact) {
  const std::string text(1000000, 'x');
  std::string error;
  auto commands = ParseScript("type " + text + "\ntype \n", error);
  ASSERT_TRUE(commands) << error;
  // The second type line has no text after its separating space and adds neither a command nor an
  // error.
  ASSERT_EQ(commands->size(), 1u);
  EXPECT_EQ((*commands)[0].kind, Kind::Text);
  EXPECT_EQ((*commands)[0].name, text);
}

TEST(Script, CommandsKeepTheirLineNumbers) {
  std::string error;
  auto commands = ParseScript("# start\r\n\r\nkey Enter\r\nclick\n", error);
  ASSERT_TRUE(commands);
  ASSERT_EQ(commands->size(), 3u);
  EXPECT_EQ((*commands)[0].line, 3);
  EXPECT_EQ((*commands)[2].line, 4);
}

TEST(Script, BadLinesAreReportedWithTheirNumber) {
  // Positions count from 1. The command itself is word 1, so Nope in "key Enter Nope" is word 3,
  // while the character position counts within the typed text alone: € is the third in "5 €".
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"bogus", "line 1: unknown command"},
      {"key Enter\n\nkey Enter Nope", "line 3: unknown key name (word 3)"},
      {"key", "line 1: key needs at least one key name"},
      {"key F11", "line 1: unknown key name (word 2)"},
      {"key €", "line 1: unknown key name (word 2)"},
      {"type 5 €", "line 1: character 3 of the text has no code page 866 byte"},
      {"move 1", "line 1: expected move X Y"},
      {"move 1 y", "line 1: expected move X Y"},
      {"wait -5", "line 1: expected wait MS"},
      {"wait", "line 1: expected wait MS"},
      {"snap ../x", "line 1: a snapshot name must be a plain file name"},
      {"snap", "line 1: expected snap NAME"},
      {"# ok\r\npress now", "line 2: press takes no arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // One bad line refuses the whole script, even when valid lines stand before it.
    EXPECT_FALSE(ParseScript(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(Script, KeyNames) {
  struct Case {
    const char* name;
    // Kind 1 goes with a character code and kind 0 with an extended one: F1 is 0x3B, the "ext 59"
    // of the script test. An empty value means the name is no key; "a" is none here although a
    // script accepts "key a".
    std::optional<std::pair<int, int>> key;  // kind, code
  } cases[] = {
      {"Enter", std::pair{1, 0x0D}}, {"enter", std::pair{1, 0x0D}}, {"F1", std::pair{0, 0x3B}},
      {"F10", std::pair{0, 0x44}},   {"ShiftF1", std::pair{0, 0x54}}, {"AltF10", std::pair{0, 0x71}},
      {"PgDn", std::pair{0, 0x51}},  {"Del", std::pair{0, 0x53}},    {"F0", {}},
      {"F01", {}},                   {"AltF11", {}},                 {"a", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto key = KeyByName(c.name);
    // Must be an ASSERT: the block below dereferences c.key on the strength of key alone.
    ASSERT_EQ(key.has_value(), c.key.has_value());
    if (key) {
      EXPECT_EQ(key->kind, c.key->first);
      EXPECT_EQ(key->code, c.key->second);
    }
  }
}

}  // namespace
}  // namespace velta::platform
