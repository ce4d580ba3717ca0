// The browser's keydowns as the keyboard buffer gets them: the same key
// table as the window, KeyboardEvent.code for the keys that have no
// character, the one-character KeyboardEvent.key as text.
#include "platform/backends/browser/keycodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/codepage.h"

namespace velta::platform::browser {
namespace {

using namespace velta::literals;
using backends::Modifiers;
using backends::PcKey;

// Kind 1 carries a character code, kind 0 a scan code, so equal numbers stay different keys:
// Char(0x08) is Backspace, while an extended 0x08 would not match it.
constexpr PcKey Char(Byte c) { return {1, c}; }
constexpr PcKey Extended(Byte scan) { return {0, scan}; }

constexpr Modifiers kNone{};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kCtrlAlt{.ctrl = true, .alt = true};

// One keydown and everything Translate must report for it. In these rows at most one of `key`,
// `text` and `fullScreen` is set.
struct KeyCase {
  const char* name;
  // The KeyboardEvent.code, the character typed or 0, and the modifiers; the AltGr rows set one
  // more flag that lets a character through although Ctrl and Alt are down.
  KeyDown down;
  std::optional<PcKey> key;
  // Code page 866 bytes, not UTF-8: the letter Ё is the single byte 0xF0.
  std::string text;
  bool fullScreen = false;
};

// The typed character, not the Num Lock state, decides the keypad rows: Numpad8 with no character
// is Up even with `numLock` set, and with '8' it is text. A character typed with plain Ctrl or Alt
// gives nothing, and neither does one that code page 866 lacks, such as the euro sign.
TEST(BrowserKeysTest, KeydownsGiveKeysTextOrNothing) {
  const KeyCase cases[] = {
      {"F1", {"F1", 0, kNone}, Extended(0x3B), ""},
      {"Shift-F10", {"F10", 0, kShift}, Extended(0x5D), ""},
      {"Alt-F1", {"F1", 0, kAlt}, Extended(0x68), ""},
      {"arrow", {"ArrowDown", 0, kNone}, Extended(0x50), ""},
      {"PgUp", {"PageUp", 0, kNone}, Extended(0x49), ""},
      {"Shift-Tab", {"Tab", 0, kShift}, Extended(0x0F), ""},
      {"Enter", {"Enter", 0, kNone}, Char(0x0D), ""},
      {"keypad Enter", {"NumpadEnter", 0, kNone}, Char(0x0D), ""},
      {"Esc", {"Escape", 0, kNone}, Char(0x1B), ""},
      {"Backspace", {"Backspace", 0, kNone}, Char(0x08), ""},
      {"keypad 8 typing no digit is Up", {"Numpad8", 0, {.numLock = true}}, Extended(0x48), ""},
      {"keypad 8 typing its digit", {"Numpad8", U'8', kNone}, std::nullopt, "8"},
      {"keypad point as Del", {"NumpadDecimal", 0, kNone}, Extended(0x53), ""},
      {"a letter", {"KeyA", U'a', kNone}, std::nullopt, "a"},
      {"Space", {"Space", U' ', kNone}, std::nullopt, " "},
      {"Russian layout", {"KeyA", U'ф', kShift}, std::nullopt, std::string("ф"_cp866)},
      {"yo", {"Backquote", U'Ё', kShift}, std::nullopt, "\xF0"},
      {"a shortcut with Ctrl", {"KeyR", U'r', kCtrl}, std::nullopt, ""},
      {"a shortcut with Alt", {"KeyX", U'x', kAlt}, std::nullopt, ""},
      {"AltGr's character is text", {"KeyQ", U'@', kCtrlAlt, true}, std::nullopt, "@"},
      {"no byte in the code page", {"KeyE", U'€', kCtrlAlt, true}, std::nullopt, ""},
      {"F11 switches full screen", {"F11", 0, kNone}, std::nullopt, "", true},
      {"Alt-Enter switches full screen", {"Enter", 0, kAlt}, std::nullopt, "", true},
      {"F12 stays the browser's", {"F12", 0, kNone}, std::nullopt, ""},
      {"Shift alone", {"ShiftLeft", 0, kShift}, std::nullopt, ""},
      {"a dead key", {"BracketLeft", 0, kNone}, std::nullopt, ""},
  };
  for (const KeyCase& c : cases) {
    // Names the row in a failure message, since all rows share the same checks.
    SCOPED_TRACE(c.name);
    const KeyResult got = Translate(c.down);
    EXPECT_EQ(got.key, c.key);
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.fullScreen, c.fullScreen);
    // Taken must hold exactly when the keydown produced something. F12, Shift alone and Ctrl-R
    // produce nothing and must report false, while F11 gives no key or text but still counts as
    // taken.
    EXPECT_EQ(got.Taken(), c.key.has_value() || !c.text.empty() || c.fullScreen);
  }
}

}  // namespace
}  // namespace velta::platform::browser
