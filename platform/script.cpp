/*
 * Turns the text of an input script into a queue of commands, each stamped with its line number.
 * ParseScript cuts the text into lines and gives each to a fresh LineParser, and these share one
 * queue and one error string. The first word of a line selects a handler, which checks its
 * arguments and appends no command, one or several. Typed text and single-character keys are
 * decoded from UTF-8 and turned into code page bytes on the way. The first bad line ends the
 * parse, and what was queued before it is discarded.
 */
#include "platform/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <vector>

#include "platform/codepage.h"

namespace velta::platform {

namespace {

using Kind = ScriptCommand::Kind;

struct NamedKey {
  std::string_view name;
  KeyCode key;
};

// The two values of KeyCode's kind: with the first, the code is a character; with the second, it
// is the scan code of a key that has no character. Keys chooses the command kind by it.
constexpr Byte kCharacter = 1;
constexpr Byte kExtended = 0;

// Names are matched without regard to case. The array's size is written out, so it has to grow
// with a new entry.
constexpr std::array<NamedKey, 16> kNamedKeys = {{
    {"Enter", {kCharacter, 0x0D}},   {"Esc", {kCharacter, 0x1B}},
    {"Tab", {kCharacter, 0x09}},     {"Backspace", {kCharacter, 0x08}},
    {"Space", {kCharacter, 0x20}},   {"ShiftTab", {kExtended, 0x0F}},
    {"Up", {kExtended, 0x48}},       {"Down", {kExtended, 0x50}},
    {"Left", {kExtended, 0x4B}},     {"Right", {kExtended, 0x4D}},
    {"PgUp", {kExtended, 0x49}},     {"PgDn", {kExtended, 0x51}},
    {"Home", {kExtended, 0x47}},     {"End", {kExtended, 0x4F}},
    {"Ins", {kExtended, 0x52}},      {"Del", {kExtended, 0x53}},
}};

// The casts are needed because tolower is undefined for negative char values, which bytes of UTF-8
// text can be.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// "F1".."F10", "ShiftF1".., "AltF1"..: the scan code of function key n
// counts up from that of F1 (ShiftF1, AltF1).
std::optional<KeyCode> FunctionKey(std::string_view name, std::string_view prefix, Byte first) {
  // A name that is just the prefix is refused here, so digits is never empty below and digits[0]
  // exists. This also leaves "F" free to be an ordinary character in Keys.
  if (name.size() <= prefix.size() || !EqualNoCase(name.substr(0, prefix.size()), prefix)) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest must be 1 to 10 without a leading zero: "F01", "F11" and "F1x" are refused.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits[0] == '0' || n < 1 || n > 10) {
    return std::nullopt;
  }
  // "ShiftF3" with first 0x54 gives 0x56.
  return KeyCode{kExtended, static_cast<Byte>(first + n - 1)};
}

ScriptCommand Command(Kind kind, Byte code = 0) {
  // The braces initialise every field, so those that a kind does not use hold their defaults.
  ScriptCommand c{};
  c.kind = kind;
  c.code = code;
  return c;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits at runs of blanks and never yields an empty word, so callers may read a word's first
// character unchecked. The words are views into s and must not outlive its text.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Decodes the UTF-8 character at `i` of `s` and moves `i` past it; nullopt
// when it is malformed.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // Counts the bytes that follow the lead byte. A continuation byte in lead position, or one from
  // 0xF8 up, gives -1.
  int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  // Also refuses a character cut off by the end of the text. On failure i stays where it was.
  if (n < 0 || i + n >= s.size()) return std::nullopt;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
  // bytes. For D0 96 it leaves 0x10, and the loop adds six bits to make 0x416.
  char32_t cp = n == 0 ? b : b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  i += n + 1;
  return cp;
}

// Decodes the UTF-8 text into code points; nullopt when it is malformed.
std::optional<std::vector<char32_t>> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto cp = NextCodePoint(s, i);
    if (!cp) return std::nullopt;
    out.push_back(*cp);
  }
  return out;
}

// Takes digits only: a sign, a blank or a value over 64 bits gives nullopt.
std::optional<std::uint64_t> Number(std::string_view s) {
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Unlike Number, accepts a minus sign. The value is limited by int alone, not by the size of a
// screen.
std::optional<int> Coordinate(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Messages name the line and what is wrong, never the text of the line: a
// file given as a script may be anything, and its contents stay private.
class LineParser {
 public:
  // Keeps references to the caller's queue and error string, so both must outlive the parser.
  LineParser(int line, std::deque<ScriptCommand>& out, std::string& error)
      : line_(line), out_(out), error_(error) {}

  bool Parse(std::string_view text);

 private:
  // Returns false so that handlers can report and leave in one statement.
  bool Fail(const std::string& message) {
    error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
  }
  void Add(ScriptCommand c) {
    c.line = line_;
    out_.push_back(std::move(c));
  }
  bool NoArguments(std::string_view command, const std::vector<std::string_view>& args) {
    // The list includes the command word itself, so one word means no arguments.
    if (args.size() == 1) return true;
    return Fail(std::string(command) + " takes no arguments");
  }
  bool Keys(const std::vector<std::string_view>& args);
  bool Type(std::string_view text);
  bool Move(const std::vector<std::string_view>& args);
  bool Wait(const std::vector<std::string_view>& args);
  bool Snap(const std::vector<std::string_view>& args);

  int line_;
  std::deque<ScriptCommand>& out_;
  std::string& error_;
};

// Returns false only with the error set. Blank lines and those whose first word starts with "#"
// succeed and queue nothing.
bool LineParser::Parse(std::string_view text) {
  std::vector<std::string_view> words = Words(text);
  if (words.empty() || words[0][0] == '#') return true;
  std::string_view command = words[0];
  if (command == "key") return Keys(words);
  if (command == "type") {
    // Works on the raw line, since splitting into words would lose the blanks. Just one separator
    // after the command is dropped, so "type  hi" with two spaces types " hi" with one.
    std::size_t at = text.find("type") + 4;
    return Type(at < text.size() ? text.substr(at + 1) : std::string_view());
  }
  if (command == "move") return Move(words);
  if (command == "wait") return Wait(words);
  if (command == "snap") return Snap(words);
  if (command == "press" || command == "release" || command == "click" || command == "close") {
    if (!NoArguments(command, words)) return false;
    // A click passes this test and the next, so it queues a press and then a release, in that
    // order.
    if (command == "press" || command == "click") Add(Command(Kind::Press));
    if (command == "release" || command == "click") Add(Command(Kind::Release));
    if (command == "close") Add(Command(Kind::Close));
    return true;
  }
  return Fail("unknown command");
}

bool LineParser::Keys(const std::vector<std::string_view>& args) {
  if (args.size() < 2) return Fail("key needs at least one key name");
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Key names are tried first; only a word that is none may stand for a single character.
    if (auto key = KeyByName(args[i])) {
      Add(Command(key->kind == kCharacter ? Kind::Char : Kind::Extended, key->code));
      continue;
    }
    auto cps = CodePoints(args[i]);
    auto byte = cps && cps->size() == 1 ? FromUnicode((*cps)[0]) : std::nullopt;
    // The position is counted with "key" as word 1, so the first key name is word 2.
    if (!byte) return Fail("unknown key name (word " + std::to_string(i + 1) + ")");
    Add(Command(Kind::Char, *byte));
  }
  return true;
}

// The whole text becomes one command holding code page bytes, not one command per character.
bool LineParser::Type(std::string_view text) {
  ScriptCommand c = Command(Kind::Text);
  c.name.reserve(text.size());
  // i advances by bytes inside NextCodePoint, while n counts characters from 1 for the error
  // message.
  for (std::size_t i = 0, n = 1; i < text.size(); ++n) {
    auto cp = NextCodePoint(text, i);
    if (!cp) return Fail("the text is not UTF-8");
    auto byte = FromUnicode(*cp);
    if (!byte) return Fail("character " + std::to_string(n) + " of the text has no code page 866 byte");
    c.name += static_cast<char>(*byte);
  }
  // A "type" line without text is accepted but queues nothing.
  if (!c.name.empty()) Add(std::move(c));
  return true;
}

bool LineParser::Move(const std::vector<std::string_view>& args) {
  // Three words are the command and two coordinates. With another count both stay empty, and the
  // check below reports it.
  auto x = args.size() == 3 ? Coordinate(args[1]) : std::nullopt;
  auto y = args.size() == 3 ? Coordinate(args[2]) : std::nullopt;
  if (!x || !y) return Fail("expected move X Y");
  ScriptCommand c = Command(Kind::Move);
  c.x = *x;
  c.y = *y;
  Add(c);
  return true;
}

// A wait longer than 2^62 ms (some 146 million years) lasts that long, so
// that the program's own time limits still count from its end.
bool LineParser::Wait(const std::vector<std::string_view>& args) {
  constexpr std::uint64_t kLongestWaitMs = std::uint64_t{1} << 62;
  auto ms = args.size() == 2 ? Number(args[1]) : std::nullopt;
  if (!ms) return Fail("expected wait MS");
  ScriptCommand c = Command(Kind::Wait);
  // Values above 2^62 that still fit 64 bits are cut to it; larger ones have already failed in
  // Number.
  c.ms = std::min(*ms, kLongestWaitMs);
  Add(c);
  return true;
}

// A snapshot name is a plain file name: it stays inside the snapshot
// directory.
bool LineParser::Snap(const std::vector<std::string_view>& args) {
  if (args.size() != 2) return Fail("expected snap NAME");
  std::string_view name = args[1];
  // Both kinds of slash are refused, and so is a leading dot, which rules out "." and "..".
  if (name.find_first_of("/\\") != std::string_view::npos || name[0] == '.') {
    return Fail("a snapshot name must be a plain file name");
  }
  ScriptCommand c = Command(Kind::Snap);
  c.name = std::string(name);
  Add(c);
  return true;
}

}  // namespace

// Empty text gives an empty queue, not nullopt. A last line without a newline is parsed like the
// others, and a final newline adds no extra line.
std::optional<std::deque<ScriptCommand>> ParseScript(std::string_view text, std::string& error) {
  std::deque<ScriptCommand> commands;
  int line = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(start, end - start);
    // Lets files with CR LF line ends through; otherwise the CR would stick to the last word or be
    // typed.
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    ++line;
    if (!LineParser(line, commands, error).Parse(content)) return std::nullopt;
    // May step one past the end of the text after the last line, which the loop condition allows
    // for.
    start = end + 1;
  }
  return commands;
}

// Function keys are computed and the rest looked up. "ShiftTab" fails the "ShiftF" prefix and so
// reaches the table; "AltF4" gives 0x68 + 3 = 0x6B.
std::optional<KeyCode> KeyByName(std::string_view name) {
  if (auto key = FunctionKey(name, "ShiftF", 0x54)) return key;
  if (auto key = FunctionKey(name, "AltF", 0x68)) return key;
  if (auto key = FunctionKey(name, "F", 0x3B)) return key;
  for (const NamedKey& k : kNamedKeys) {
    if (EqualNoCase(k.name, name)) return k.key;
  }
  return std::nullopt;
}

}  // namespace velta::platform
