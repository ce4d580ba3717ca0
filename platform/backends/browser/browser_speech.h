// The page's voice: the names said through the browser's Web Speech API
// by the page's speech.js, in a Russian voice when the browser has one.
#pragma once
#include <iosfwd>
#include <memory>

#include "platform/speech.h"

namespace velta::platform::browser {

// nullptr, after one line on `err`, when the page can say nothing (no
// speech.js, or a browser without speech synthesis).
std::unique_ptr<Speech> OpenPageSpeech(std::ostream& err);

}  // namespace velta::platform::browser
