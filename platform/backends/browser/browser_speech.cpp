#include "platform/backends/browser/browser_speech.h"

#include <emscripten.h>

#include <ostream>
#include <string>

namespace velta::platform::browser {

namespace {

// clang-format off
// 1 when the page's speech.js is there and the browser has speech
// synthesis at all (its voices may still be on their way).
EM_JS(int, velta_speech_available, (), {
  const speech = typeof window !== 'undefined' ? window['veltaSpeech'] : undefined;
  return speech && speech.supported() ? 1 : 0;
});

// Says `text` (UTF-8), cutting off what is being said.
EM_JS(void, velta_speech_say, (const char* text), {
  const speech = window['veltaSpeech'];
  if (speech) speech.say(UTF8ToString(text));
});

EM_JS(void, velta_speech_stop, (), {
  const speech = window['veltaSpeech'];
  if (speech) speech.stop();
});
// clang-format on

class PageSpeech final : public Speech {
 public:
  // The browser's voices take text alone.
  void Say(const std::string&, const std::string& plain) override { velta_speech_say(plain.c_str()); }
  void Stop() override { velta_speech_stop(); }
  ~PageSpeech() override { velta_speech_stop(); }
};

}  // namespace

std::unique_ptr<Speech> OpenPageSpeech(std::ostream& err) {
  if (!velta_speech_available()) {
    err << "VELTA: this browser has no speech synthesis; going on without speech\n";
    return nullptr;
  }
  return std::make_unique<PageSpeech>();
}

}  // namespace velta::platform::browser
