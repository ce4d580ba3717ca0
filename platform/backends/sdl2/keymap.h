// The PC keyboard from SDL's keyboard events: SDL's key codes and modifier
// bits named as the shared key table's keys, which gives the codes of the
// BIOS keyboard buffer; text input in code page 866.
#pragma once
#include <SDL_keycode.h>

#include <optional>

#include "platform/backends/shared/pckeys.h"

namespace velta::platform::sdl2 {

using backends::PcKey;
using backends::TextToCp866;

// The key that pressing `key` with the modifiers `mod` (SDL_Keymod bits)
// gives, or nullopt when the press gives nothing by itself: printable
// characters arrive as text input instead, and keys the PC keyboard of the
// programs does not have are dropped.
std::optional<PcKey> TranslateKey(SDL_Keycode key, Uint16 mod);

// Alt+Enter and F11 switch the window to and from full screen; the programs
// never see them.
bool IsFullScreenToggle(SDL_Keycode key, Uint16 mod);

}  // namespace velta::platform::sdl2
