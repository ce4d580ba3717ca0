// The PC keyboard as the programs read it, for every backend with a real
// keyboard: one table from the keys of today's keyboard (with the modifiers
// that matter) to the codes of the BIOS keyboard buffer, and text input in
// code page 866. A backend names its own keys (SDL key codes, the browser's
// KeyboardEvent.code) as these and asks the table.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace velta::platform::backends {

// The keys that give the programs something by themselves, or switch full
// screen; every other key (letters, Space, F12, Shift …) gives nothing alone.
enum class Key {
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11,
  Up, Down, Left, Right, PageUp, PageDown, Home, End, Insert, Delete,
  Tab, Enter, Escape, Backspace,
  KeypadEnter, Keypad0, Keypad1, Keypad2, Keypad3, Keypad4,
  Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadPoint,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // either Alt, AltGr included
  bool numLock = false;
};

// A key as the keyboard buffer takes it: kind 1 an ordinary character (code
// the character), kind 0 an extended key (code its PC scan code).
struct PcKey {
  Byte kind = 0;
  Byte code = 0;
  bool operator==(const PcKey&) const = default;
};

// What pressing `key` with `mods` gives, or nullopt when the press gives
// nothing by itself (the keypad's digits with Num Lock on arrive as text,
// F11 only switches full screen).
std::optional<PcKey> TranslateKey(Key key, Modifiers mods);

// Alt+Enter and F11 switch to and from full screen; the programs never see
// them.
bool IsFullScreenToggle(Key key, Modifiers mods);

// Text input (UTF-8) as code page 866 characters. Characters without a
// printable byte in the code page, and broken UTF-8, are dropped.
std::string TextToCp866(std::string_view utf8);

}  // namespace velta::platform::backends
