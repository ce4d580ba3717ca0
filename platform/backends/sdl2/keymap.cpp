#include "platform/backends/sdl2/keymap.h"

#include <array>

#include "platform/codepage.h"

namespace velta::platform::sdl2 {
namespace {

// One physical key and what it gives alone and with Shift, Ctrl or Alt.
struct KeyRow {
  SDL_Keycode key;
  PcKey plain, shift, ctrl, alt;
};

constexpr PcKey Char(Byte c) { return {1, c}; }
constexpr PcKey Extended(Byte scan) { return {0, scan}; }

constexpr KeyRow Same(SDL_Keycode key, PcKey k) { return {key, k, k, k, k}; }

// F1…F10: 3Bh…44h alone, 54h…5Dh with Shift, 5Eh…67h with Ctrl, 68h…71h with Alt.
constexpr KeyRow Function(SDL_Keycode key, int n) {
  return {key, Extended(static_cast<Byte>(0x3B + n)), Extended(static_cast<Byte>(0x54 + n)),
          Extended(static_cast<Byte>(0x5E + n)), Extended(static_cast<Byte>(0x68 + n))};
}

constexpr std::array kKeys{
    Function(SDLK_F1, 0), Function(SDLK_F2, 1), Function(SDLK_F3, 2), Function(SDLK_F4, 3),
    Function(SDLK_F5, 4), Function(SDLK_F6, 5), Function(SDLK_F7, 6), Function(SDLK_F8, 7),
    Function(SDLK_F9, 8), Function(SDLK_F10, 9),
    Same(SDLK_UP, Extended(0x48)), Same(SDLK_DOWN, Extended(0x50)),
    Same(SDLK_LEFT, Extended(0x4B)), Same(SDLK_RIGHT, Extended(0x4D)),
    Same(SDLK_PAGEUP, Extended(0x49)), Same(SDLK_PAGEDOWN, Extended(0x51)),
    Same(SDLK_HOME, Extended(0x47)), Same(SDLK_END, Extended(0x4F)),
    Same(SDLK_INSERT, Extended(0x52)), Same(SDLK_DELETE, Extended(0x53)),
    KeyRow{SDLK_TAB, Char(0x09), Extended(0x0F), Char(0x09), Char(0x09)},
    Same(SDLK_RETURN, Char(0x0D)), Same(SDLK_KP_ENTER, Char(0x0D)),
    Same(SDLK_ESCAPE, Char(0x1B)), Same(SDLK_BACKSPACE, Char(0x08)),
};

// The keypad's cursor keys, with Num Lock off; with it on, its digits and
// point arrive as text input.
constexpr std::array kKeypadKeys{
    Same(SDLK_KP_8, Extended(0x48)), Same(SDLK_KP_2, Extended(0x50)),
    Same(SDLK_KP_4, Extended(0x4B)), Same(SDLK_KP_6, Extended(0x4D)),
    Same(SDLK_KP_9, Extended(0x49)), Same(SDLK_KP_3, Extended(0x51)),
    Same(SDLK_KP_7, Extended(0x47)), Same(SDLK_KP_1, Extended(0x4F)),
    Same(SDLK_KP_0, Extended(0x52)), Same(SDLK_KP_PERIOD, Extended(0x53)),
};

// Alt before Ctrl before Shift, as the BIOS reads the shift state.
PcKey WithModifiers(const KeyRow& row, Uint16 mod) {
  if (mod & KMOD_ALT) return row.alt;
  if (mod & KMOD_CTRL) return row.ctrl;
  if (mod & KMOD_SHIFT) return row.shift;
  return row.plain;
}

template <std::size_t N>
const KeyRow* FindRow(const std::array<KeyRow, N>& rows, SDL_Keycode key) {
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

std::optional<PcKey> TranslateKey(SDL_Keycode key, Uint16 mod) {
  if (const KeyRow* row = FindRow(kKeys, key)) return WithModifiers(*row, mod);
  if (!(mod & KMOD_NUM))
    if (const KeyRow* row = FindRow(kKeypadKeys, key)) return WithModifiers(*row, mod);
  return std::nullopt;
}

bool IsFullScreenToggle(SDL_Keycode key, Uint16 mod) {
  if (key == SDLK_F11) return true;
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT);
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

}  // namespace velta::platform::sdl2
