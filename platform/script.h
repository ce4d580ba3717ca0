// Scripted input: one command a line, "#" starts a comment.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace velta::platform {

struct ScriptCommand {
  enum class Kind { Char, Extended, Move, Press, Release, Wait, Snap, Close, Text };
  Kind kind;
  Byte code = 0;        // Char: code page 866 byte; Extended: scan code
  int x = 0, y = 0;     // Move: screen pixel, origin lower left, y upward
  std::uint64_t ms = 0; // Wait
  std::string name;     // Snap: the name; Text: the characters, code page 866
  std::size_t typed = 0;  // Text: the characters delivered so far
  int line = 0;         // source line, for messages
};

// Parses the script text. Multi-key commands (key A B, click) become one
// command per key or button event, each delivered at its own idle point;
// the text of a `type` line is one Text command, at least one character,
// whose characters are delivered one an idle point (a byte each, however
// long the line). Returns nullopt and sets `error` ("line N: …") on a bad
// line.
std::optional<std::deque<ScriptCommand>> ParseScript(std::string_view text, std::string& error);

// The key name table of the script and of the SDL backend: "Enter", "F1",
// "ShiftF3", "AltF10", "PgUp" … → (kind, code) with kind 1 character, 0
// extended key.
struct KeyCode {
  Byte kind;
  Byte code;
};
std::optional<KeyCode> KeyByName(std::string_view name);

}  // namespace velta::platform
