/*
 * Checks how SDL keyboard input is divided among three functions: TranslateKey gives PC key codes
 * for keys without text, TextToCp866 converts typed text to code page 866, and IsFullScreenToggle
 * picks out the window's own shortcuts. A key that arrives as text must give no code from
 * TranslateKey, or a caller using both would get it twice.
 */
#include "platform/backends/sdl2/keymap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/codepage.h"

namespace velta::platform::sdl2 {
namespace {

using namespace velta::literals;

// An empty `expected` means that TranslateKey must return no key at all, which covers both keys
// left to text input and keys that are ignored.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  Uint16 mod;
  std::optional<PcKey> expected;
};

constexpr PcKey Char(Byte c) { return {1, c}; }
constexpr PcKey Extended(Byte scan) { return {0, scan}; }

// Function keys run in blocks of ten that start at 0x3B plain, 0x54 with Shift, 0x5E with Ctrl and
// 0x68 with Alt. F5 with Alt and Shift is therefore 0x68 + 4 = 0x6C, not the Shift code 0x58. Num
// Lock turns keypad digits into text but leaves F3 at 0x3D.
TEST(KeymapTest, KeysGiveTheirPcCodes) {
  const KeyCase cases[] = {
      {"F1", SDLK_F1, KMOD_NONE, Extended(0x3B)},
      {"F10", SDLK_F10, KMOD_NONE, Extended(0x44)},
      {"Shift-F1", SDLK_F1, KMOD_LSHIFT, Extended(0x54)},
      {"Shift-F10", SDLK_F10, KMOD_RSHIFT, Extended(0x5D)},
      {"Ctrl-F1", SDLK_F1, KMOD_LCTRL, Extended(0x5E)},
      {"Alt-F1", SDLK_F1, KMOD_LALT, Extended(0x68)},
      {"Alt-F10", SDLK_F10, KMOD_LALT, Extended(0x71)},
      {"AltGr-F2", SDLK_F2, KMOD_RALT, Extended(0x69)},
      {"Alt wins over Shift", SDLK_F5, KMOD_LALT | KMOD_LSHIFT, Extended(0x6C)},
      {"Num Lock does not change F keys", SDLK_F3, KMOD_NUM, Extended(0x3D)},
      {"Up", SDLK_UP, KMOD_NONE, Extended(0x48)},
      {"Down", SDLK_DOWN, KMOD_NONE, Extended(0x50)},
      {"Left", SDLK_LEFT, KMOD_NONE, Extended(0x4B)},
      {"Right", SDLK_RIGHT, KMOD_NONE, Extended(0x4D)},
      {"Shift-Up", SDLK_UP, KMOD_LSHIFT, Extended(0x48)},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, Extended(0x49)},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, Extended(0x51)},
      {"Home", SDLK_HOME, KMOD_NONE, Extended(0x47)},
      {"End", SDLK_END, KMOD_NONE, Extended(0x4F)},
      {"Ins", SDLK_INSERT, KMOD_NONE, Extended(0x52)},
      {"Del", SDLK_DELETE, KMOD_NONE, Extended(0x53)},
      {"Tab", SDLK_TAB, KMOD_NONE, Char(0x09)},
      {"Shift-Tab", SDLK_TAB, KMOD_LSHIFT, Extended(0x0F)},
      {"Enter", SDLK_RETURN, KMOD_NONE, Char(0x0D)},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, Char(0x0D)},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, Char(0x1B)},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, Char(0x08)},
      {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, Extended(0x48)},
      {"keypad 3 without Num Lock", SDLK_KP_3, KMOD_NONE, Extended(0x51)},
      {"keypad point without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, Extended(0x53)},
      {"keypad 8 with Num Lock is text", SDLK_KP_8, KMOD_NUM, std::nullopt},
      {"letters are text", SDLK_a, KMOD_NONE, std::nullopt},
      {"Space is text", SDLK_SPACE, KMOD_NONE, std::nullopt},
      {"F12 is not a key of the programs", SDLK_F12, KMOD_NONE, std::nullopt},
      {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PcKey> got = TranslateKey(c.key, c.mod);
    // ASSERT rather than EXPECT: it leaves the test on a mismatch, so `expected` is never
    // dereferenced below while empty. The rows after a mismatch are then not run.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(got->kind, c.expected->kind);
      EXPECT_EQ(got->code, c.expected->code);
    }
  }
}

// Either Alt key works with either Enter, and F11 needs no modifier. Enter with Ctrl and F10 with
// Alt must stay ordinary keys.
TEST(KeymapTest, FullScreenToggleIsAltEnterOrF11) {
  EXPECT_TRUE(IsFullScreenToggle(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(IsFullScreenToggle(SDLK_F11, KMOD_LSHIFT));
  EXPECT_TRUE(IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_F10, KMOD_LALT));
}

// Whatever cannot be converted is dropped without a substitute, and the text around it survives.
// The smiley is how the PC screen shows byte 0x01, yet it must not turn into that control byte. In
// the overlong row, C0 AF would decode loosely to a slash; both bytes must vanish, leaving only
// "!".
TEST(KeymapTest, TextInputBecomesCodePage866) {
  struct TextCase {
    const char* name;
    std::string utf8;
    // Raw code page 866 bytes, one a character, so the two-letter "Ёё" is two bytes here and four
    // in `utf8`.
    std::string expected;
  };
  const TextCase cases[] = {
      {"ASCII and space", "a Z 7", "a Z 7"},
      {"Russian, with Latin p", "Пpивет", std::string("Пpивет"_cp866)},
      {"yo", "Ёё", "\xF0\xF1"},
      {"numero sign", "№", "\xFC"},
      {"no byte in the code page", "Д€Е", std::string("ДЕ"_cp866)},
      {"screen glyph of a control byte", "a☺b", "ab"},
      {"truncated sequence", "x\xD0", "x"},
      {"stray continuation and invalid lead", "\x80y\xFFz", "yz"},
      {"overlong encoding", "\xC0\xAF!", "!"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextToCp866(c.utf8), c.expected);
  }
}

}  // namespace
}  // namespace velta::platform::sdl2
