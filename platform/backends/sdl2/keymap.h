// The PC keyboard as the programs read it, made from SDL's keyboard events:
// one table from SDL key codes (with the modifiers that matter) to the
// codes of the BIOS keyboard buffer, and the text input in code page 866.
#pragma once
#include <SDL_keycode.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace velta::platform::sdl2 {

// A key as the keyboard buffer takes it: kind 1 an ordinary character (code
// the character), kind 0 an extended key (code its PC scan code).
struct PcKey {
  Byte kind = 0;
  Byte code = 0;
  bool operator==(const PcKey&) const = default;
};

// The key that pressing `key` with the modifiers `mod` (SDL_Keymod bits)
// gives, or nullopt when the press gives nothing by itself: printable
// characters arrive as text input instead, and keys the PC keyboard of the
// programs does not have are dropped.
std::optional<PcKey> TranslateKey(SDL_Keycode key, Uint16 mod);

// Alt+Enter and F11 switch the window to and from full screen; the programs
// never see them.
bool IsFullScreenToggle(SDL_Keycode key, Uint16 mod);

// Text input (UTF-8) as code page 866 characters. Characters without a
// printable byte in the code page, and broken UTF-8, are dropped.
std::string TextToCp866(std::string_view utf8);

}  // namespace velta::platform::sdl2
