#include "platform/backends/shared/pckeys.h"

#include <array>

#include "platform/codepage.h"

namespace velta::platform::backends {
namespace {

// One physical key and what it gives alone and with Shift, Ctrl or Alt.
struct KeyRow {
  Key key;
  PcKey plain, shift, ctrl, alt;
};

constexpr PcKey Char(Byte c) { return {1, c}; }
constexpr PcKey Extended(Byte scan) { return {0, scan}; }

constexpr KeyRow Same(Key key, PcKey k) { return {key, k, k, k, k}; }

// F1…F10: 3Bh…44h alone, 54h…5Dh with Shift, 5Eh…67h with Ctrl, 68h…71h with Alt.
constexpr KeyRow Function(Key key, int n) {
  return {key, Extended(static_cast<Byte>(0x3B + n)), Extended(static_cast<Byte>(0x54 + n)),
          Extended(static_cast<Byte>(0x5E + n)), Extended(static_cast<Byte>(0x68 + n))};
}

constexpr std::array kKeys{
    Function(Key::F1, 0), Function(Key::F2, 1), Function(Key::F3, 2), Function(Key::F4, 3),
    Function(Key::F5, 4), Function(Key::F6, 5), Function(Key::F7, 6), Function(Key::F8, 7),
    Function(Key::F9, 8), Function(Key::F10, 9),
    Same(Key::Up, Extended(0x48)), Same(Key::Down, Extended(0x50)),
    Same(Key::Left, Extended(0x4B)), Same(Key::Right, Extended(0x4D)),
    Same(Key::PageUp, Extended(0x49)), Same(Key::PageDown, Extended(0x51)),
    Same(Key::Home, Extended(0x47)), Same(Key::End, Extended(0x4F)),
    Same(Key::Insert, Extended(0x52)), Same(Key::Delete, Extended(0x53)),
    KeyRow{Key::Tab, Char(0x09), Extended(0x0F), Char(0x09), Char(0x09)},
    Same(Key::Enter, Char(0x0D)), Same(Key::KeypadEnter, Char(0x0D)),
    Same(Key::Escape, Char(0x1B)), Same(Key::Backspace, Char(0x08)),
};

// The keypad's cursor keys, with Num Lock off; with it on, its digits and
// point arrive as text input.
constexpr std::array kKeypadKeys{
    Same(Key::Keypad8, Extended(0x48)), Same(Key::Keypad2, Extended(0x50)),
    Same(Key::Keypad4, Extended(0x4B)), Same(Key::Keypad6, Extended(0x4D)),
    Same(Key::Keypad9, Extended(0x49)), Same(Key::Keypad3, Extended(0x51)),
    Same(Key::Keypad7, Extended(0x47)), Same(Key::Keypad1, Extended(0x4F)),
    Same(Key::Keypad0, Extended(0x52)), Same(Key::KeypadPoint, Extended(0x53)),
};

// Alt before Ctrl before Shift, as the BIOS reads the shift state.
PcKey WithModifiers(const KeyRow& row, Modifiers mods) {
  if (mods.alt) return row.alt;
  if (mods.ctrl) return row.ctrl;
  if (mods.shift) return row.shift;
  return row.plain;
}

template <std::size_t N>
const KeyRow* FindRow(const std::array<KeyRow, N>& rows, Key key) {
  for (const KeyRow& row : rows)
    if (row.key == key) return &row;
  return nullptr;
}

// The next code point of `s` from `i`, advancing `i`; nullopt for a broken
// sequence (then `i` has moved past its first byte).
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int more = 0;
  if (lead >= 0xC2 && lead < 0xE0) more = 1;
  else if (lead >= 0xE0 && lead < 0xF0) more = 2;
  else if (lead >= 0xF0 && lead < 0xF5) more = 3;
  else return std::nullopt;
  char32_t cp = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= s.size()) return std::nullopt;
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace

std::optional<PcKey> TranslateKey(Key key, Modifiers mods) {
  if (const KeyRow* row = FindRow(kKeys, key)) return WithModifiers(*row, mods);
  if (!mods.numLock)
    if (const KeyRow* row = FindRow(kKeypadKeys, key)) return WithModifiers(*row, mods);
  return std::nullopt;
}

bool IsFullScreenToggle(Key key, Modifiers mods) {
  if (key == Key::F11) return true;
  return (key == Key::Enter || key == Key::KeypadEnter) && mods.alt;
}

std::string TextToCp866(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> cp = NextCodePoint(utf8, i);
    if (!cp) continue;
    const std::optional<Byte> b = FromUnicode(*cp, CodePage::Cp866);
    if (b && *b >= 0x20 && *b != 0x7F) bytes.push_back(static_cast<char>(*b));
  }
  return bytes;
}

}  // namespace velta::platform::backends
