// The browser's keyboard: one keydown as the page reports it
// (KeyboardEvent.code, a one-character KeyboardEvent.key, the modifiers),
// named as the shared key table's keys, and what it gives the keyboard
// buffer. No browser here, so the rules are tested natively.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/shared/pckeys.h"

namespace velta::platform::browser {

struct KeyDown {
  std::string_view code;      // KeyboardEvent.code: "F1", "ArrowUp", "Numpad8", "KeyA" …
  char32_t character = 0;     // KeyboardEvent.key when it is one character, else 0
  backends::Modifiers mods;   // numLock as the page reports it
  bool altGraph = false;      // AltGr held: its characters are text, not Alt keys
};

// What one keydown gives: an extended or control key, text in code page
// 866, the full-screen switch, or nothing (the page keeps such a key).
struct KeyResult {
  std::optional<backends::PcKey> key;
  std::string text;
  bool fullScreen = false;
  bool Taken() const { return key.has_value() || !text.empty() || fullScreen; }
};

// The key of the shared table that KeyboardEvent.code names, if any.
std::optional<backends::Key> KeyFromCode(std::string_view code);

KeyResult Translate(const KeyDown& down);

}  // namespace velta::platform::browser
