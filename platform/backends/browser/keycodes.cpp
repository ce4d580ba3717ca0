/*
 * Turns one keydown into a key code, code page 866 text, the full-screen switch or nothing. The
 * key's code is looked up in a fixed table first, and the typed character counts only when that
 * lookup and the shared key table give no key. The full-screen test comes before the translation,
 * so a press that switches the screen gives neither key nor text.
 */
#include "platform/backends/browser/keycodes.h"

#include <array>
#include <utility>

namespace velta::platform::browser {
namespace {

using backends::Key;

constexpr std::array<std::pair<std::string_view, Key>, 37> kCodes{{
    {"F1", Key::F1}, {"F2", Key::F2}, {"F3", Key::F3}, {"F4", Key::F4}, {"F5", Key::F5},
    {"F6", Key::F6}, {"F7", Key::F7}, {"F8", Key::F8}, {"F9", Key::F9}, {"F10", Key::F10},
    {"F11", Key::F11},
    {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
    {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown}, {"Home", Key::Home}, {"End", Key::End},
    {"Insert", Key::Insert}, {"Delete", Key::Delete},
    {"Tab", Key::Tab}, {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"Backspace", Key::Backspace},
    {"NumpadEnter", Key::KeypadEnter}, {"Numpad0", Key::Keypad0}, {"Numpad1", Key::Keypad1},
    {"Numpad2", Key::Keypad2}, {"Numpad3", Key::Keypad3}, {"Numpad4", Key::Keypad4},
    {"Numpad5", Key::Keypad5}, {"Numpad6", Key::Keypad6}, {"Numpad7", Key::Keypad7},
    {"Numpad8", Key::Keypad8}, {"Numpad9", Key::Keypad9}, {"NumpadDecimal", Key::KeypadPoint},
}};

// Enter on the keypad types no single character in either Num Lock state, so it is left out and
// keeps the reported one.
bool IsKeypad(std::string_view code) { return code.starts_with("Numpad") && code != "NumpadEnter"; }

// Encodes one code point in one to four bytes, six bits to each trailing byte: U+0416 gives 0xC0 |
// 0x10 = 0xD0, then 0x80 | 0x16 = 0x96. From 0x110000 up the string stays empty.
std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace

std::optional<Key> KeyFromCode(std::string_view code) {
  for (const auto& [name, key] : kCodes)
    if (name == code) return key;
  return std::nullopt;
}

KeyResult Translate(const KeyDown& down) {
  KeyResult result;
  backends::Modifiers mods = down.mods;
  // The browser has already read Num Lock for the keypad: a keypad key
  // that types a character is a digit key, one that does not a cursor key.
  if (IsKeypad(down.code)) mods.numLock = down.character != 0;
  if (const std::optional<Key> key = KeyFromCode(down.code)) {
    if (backends::IsFullScreenToggle(*key, mods)) {
      result.fullScreen = true;
      return result;
    }
    // A table key that gets no code here is not dropped: it falls through to the text below.
    result.key = backends::TranslateKey(*key, mods);
    if (result.key) return result;
  }
  // Characters typed with Ctrl or Alt are shortcuts, as the desktop's text
  // input has them; AltGr's characters are text.
  const bool shortcut = (mods.ctrl || mods.alt) && !down.altGraph;
  // With Ctrl held, a letter gives empty text, so Taken() is false and the page keeps the key.
  // AltGr can be reported as Ctrl and Alt together, which is why altGraph overrides both.
  if (down.character != 0 && !shortcut) result.text = backends::TextToCp866(Utf8(down.character));
  return result;
}

}  // namespace velta::platform::browser
