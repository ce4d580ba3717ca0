// The window's voice: the synthesiser's samples through SDL's audio output,
// opened only when a run asks for speech.
#pragma once
#include <iosfwd>
#include <memory>

#include "platform/speech.h"

namespace velta::platform::sdl2 {

// Loads the synthesiser and opens the default sound device; nullptr, after
// one line on `err`, when either cannot be had.
std::unique_ptr<Speech> OpenSdlSpeech(std::ostream& err);

}  // namespace velta::platform::sdl2
