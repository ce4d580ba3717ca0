// The synthesiser of the speech: Debian's libespeak-ng (libespeak-ng1, its
// voices in espeak-ng-data), opened with dlopen only when speech is asked
// for, so the programs link nothing of it. The few functions used are
// declared here as the library exports them.
#include <dlfcn.h>

#include <mutex>

#include "platform/speech.h"

namespace velta::platform {

#ifdef __EMSCRIPTEN__

Synthesiser* TheSynthesiser(std::string& error) {
  error = "no speech synthesiser in the browser build";
  return nullptr;
}

#else

namespace {

// The library's interface (speak_lib.h of libespeak-ng 1.x).
constexpr int kOutputSynchronous = 2;      // AUDIO_OUTPUT_SYNCHRONOUS: samples through the callback, in espeak_Synth
constexpr int kInitialiseDontExit = 0x8000;  // espeakINITIALIZE_DONT_EXIT: an error is returned, never exit()
constexpr int kPositionCharacter = 1;      // POS_CHARACTER
constexpr unsigned kCharsUtf8 = 1;         // espeakCHARS_UTF8
constexpr unsigned kPhonemes = 0x100;      // espeakPHONEMES: [[…]] holds the library's phoneme mnemonics
constexpr int kOk = 0;                     // EE_OK
using SynthCallback = int(short* wav, int samples, void* events);
using InitializeFn = int(int output, int bufferMs, const char* path, int options);
using SetSynthCallbackFn = void(SynthCallback* callback);
using SetVoiceByNameFn = int(const char* name);
using SynthFn = int(const void* text, std::size_t size, unsigned position, int positionType, unsigned endPosition,
                    unsigned flags, unsigned* uniqueIdentifier, void* userData);

constexpr const char* kLibrary = "libespeak-ng.so.1";
constexpr const char* kVoice = "ru";

// "" or " (what the library said)".
std::string Said(const std::string& text) { return text.empty() ? "" : " (" + text + ")"; }

class Espeak final : public Synthesiser {
 public:
  static Espeak* Load(std::string& error) {
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      error = std::string("cannot load the speech library ") + kLibrary + " (install libespeak-ng1)";
      return nullptr;
    }
    auto* initialize = reinterpret_cast<InitializeFn*>(::dlsym(library, "espeak_Initialize"));
    auto* setCallback = reinterpret_cast<SetSynthCallbackFn*>(::dlsym(library, "espeak_SetSynthCallback"));
    auto* setVoice = reinterpret_cast<SetVoiceByNameFn*>(::dlsym(library, "espeak_SetVoiceByName"));
    auto* synth = reinterpret_cast<SynthFn*>(::dlsym(library, "espeak_Synth"));
    if (!initialize || !setCallback || !setVoice || !synth) {
      error = std::string("the speech library ") + kLibrary + " lacks the functions it should have";
      return nullptr;
    }
    int rate = 0;
    std::string said = CaughtStandardError([&] { rate = initialize(kOutputSynchronous, 0, nullptr, kInitialiseDontExit); });
    if (rate <= 0) {
      error = "the speech synthesiser found no voice data" + Said(said) + "; install espeak-ng-data";
      return nullptr;
    }
    int voice = kOk;
    said = CaughtStandardError([&] { voice = setVoice(kVoice); });
    if (voice != kOk) {
      error = "the speech synthesiser has no Russian voice" + Said(said) + "; install espeak-ng-data";
      return nullptr;
    }
    setCallback(&Callback);
    // Kept for the life of the process: the library is never unloaded.
    return new Espeak(synth, rate);
  }

  int SampleRate() const override { return rate_; }

  bool Synthesise(const std::string& utf8,
                  const std::function<bool(const std::int16_t*, std::size_t)>& sink) override {
    sink_ = &sink;
    const int result =
        synth_(utf8.c_str(), utf8.size() + 1, 0, kPositionCharacter, 0, kCharsUtf8 | kPhonemes, nullptr, nullptr);
    sink_ = nullptr;
    return result == kOk;
  }

 private:
  Espeak(SynthFn* synth, int rate) : synth_(synth), rate_(rate) {}

  // The library's synchronous callback: samples (wav null at the end);
  // 1 stops the synthesis.
  static int Callback(short* wav, int samples, void*) {
    if (!current_ || !current_->sink_ || !wav || samples <= 0) return 0;
    return (*current_->sink_)(wav, static_cast<std::size_t>(samples)) ? 0 : 1;
  }

  SynthFn* synth_;
  int rate_;
  const std::function<bool(const std::int16_t*, std::size_t)>* sink_ = nullptr;

 public:
  static Espeak* current_;
};

Espeak* Espeak::current_ = nullptr;

}  // namespace

Synthesiser* TheSynthesiser(std::string& error) {
  static std::mutex loading;
  static std::string failure;
  static bool tried = false;
  std::lock_guard<std::mutex> lock(loading);
  if (!tried) {
    tried = true;
    Espeak::current_ = Espeak::Load(failure);
  }
  if (!Espeak::current_) error = failure;
  return Espeak::current_;
}

#endif

}  // namespace velta::platform
