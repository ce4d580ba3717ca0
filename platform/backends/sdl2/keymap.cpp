/*
 * Names SDL key codes and modifier bits in the shared key table's terms and leaves every decision
 * about them to the shared functions. Both public functions take the same two steps, a table
 * search and then a modifier conversion, and keep no state between calls.
 */
#include "platform/backends/sdl2/keymap.h"

#include <array>
#include <utility>

namespace velta::platform::sdl2 {
namespace {

using backends::Key;

constexpr std::array<std::pair<SDL_Keycode, Key>, 37> kSdlKeys{{
    {SDLK_F1, Key::F1}, {SDLK_F2, Key::F2}, {SDLK_F3, Key::F3}, {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5}, {SDLK_F6, Key::F6}, {SDLK_F7, Key::F7}, {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9}, {SDLK_F10, Key::F10}, {SDLK_F11, Key::F11},
    {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right},
    {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End}, {SDLK_INSERT, Key::Insert}, {SDLK_DELETE, Key::Delete},
    {SDLK_TAB, Key::Tab}, {SDLK_RETURN, Key::Enter}, {SDLK_ESCAPE, Key::Escape},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_KP_ENTER, Key::KeypadEnter}, {SDLK_KP_0, Key::Keypad0}, {SDLK_KP_1, Key::Keypad1},
    {SDLK_KP_2, Key::Keypad2}, {SDLK_KP_3, Key::Keypad3}, {SDLK_KP_4, Key::Keypad4},
    {SDLK_KP_5, Key::Keypad5}, {SDLK_KP_6, Key::Keypad6}, {SDLK_KP_7, Key::Keypad7},
    {SDLK_KP_8, Key::Keypad8}, {SDLK_KP_9, Key::Keypad9}, {SDLK_KP_PERIOD, Key::KeypadPoint},
}};

std::optional<Key> KeyOf(SDL_Keycode key) {
  for (const auto& [sdl, k] : kSdlKeys)
    if (sdl == key) return k;
  return std::nullopt;
}

// Shift, Ctrl and Alt masks each join a left and a right bit, so a nonzero result means either
// side is held; comparing with the whole mask would demand both.
backends::Modifiers ModifiersOf(Uint16 mod) {
  return {.shift = (mod & KMOD_SHIFT) != 0,
          .ctrl = (mod & KMOD_CTRL) != 0,
          .alt = (mod & KMOD_ALT) != 0,
          .numLock = (mod & KMOD_NUM) != 0};
}

}  // namespace

std::optional<PcKey> TranslateKey(SDL_Keycode key, Uint16 mod) {
  const std::optional<Key> k = KeyOf(key);
  // Letters and other keys outside the table end here; their characters come by SDL's text input.
  if (!k) return std::nullopt;
  return backends::TranslateKey(*k, ModifiersOf(mod));
}

bool IsFullScreenToggle(SDL_Keycode key, Uint16 mod) {
  const std::optional<Key> k = KeyOf(key);
  // The test of k comes first, so an unknown key gives false without being dereferenced.
  return k && backends::IsFullScreenToggle(*k, ModifiersOf(mod));
}

}  // namespace velta::platform::sdl2
