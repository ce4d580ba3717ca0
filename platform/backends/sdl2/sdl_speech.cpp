#include "platform/backends/sdl2/sdl_speech.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "platform/backends/sdl2/sdl_api.h"

namespace velta::platform::sdl2 {

namespace {

// Samples a chunk of the device's buffer: about 46 ms at 22 kHz.
constexpr Uint16 kDeviceSamples = 1024;

// Each text is synthesised on a thread of its own, its samples queued on
// the device as they come, so that the program never waits. A new text,
// or Stop, empties the queue and stops the synthesis of the one before.
class SdlSpeech final : public Speech {
 public:
  SdlSpeech(Synthesiser& synthesiser, SDL_AudioDeviceID device, std::ostream& err)
      : synthesiser_(synthesiser), device_(device), err_(err), worker_([this] { Work(); }) {}

  ~SdlSpeech() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      ++generation_;
    }
    wake_.notify_one();
    worker_.join();
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Say(const std::string& utf8, const std::string&) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_.empty()) {
        err_ << "VELTA: " << failure_ << "; going on without speech\n";
        failure_.clear();
        silenced_ = true;
      }
      if (silenced_) return;
      pending_ = utf8;
      ++generation_;
      SDL_ClearQueuedAudio(device_);
    }
    wake_.notify_one();
  }

  void Stop() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.reset();
      ++generation_;
      SDL_ClearQueuedAudio(device_);
    }
  }

 private:
  void Work() {
    for (;;) {
      std::string text;
      unsigned generation = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
        if (quit_) return;
        text = std::move(*pending_);
        pending_.reset();
        generation = generation_;
      }
      // Samples are queued, and the queue emptied, only under the lock:
      // nothing of a text cut off reaches the device after its cut.
      const bool ok = synthesiser_.Synthesise(text, [this, generation](const std::int16_t* s, std::size_t n) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation != generation_) return false;
        SDL_QueueAudio(device_, s, static_cast<Uint32>(n * sizeof *s));
        return true;
      });
      if (!ok) {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = "the speech synthesiser failed on \"" + text + "\"";
        return;
      }
    }
  }

  Synthesiser& synthesiser_;
  SDL_AudioDeviceID device_;
  std::ostream& err_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::string> pending_;
  unsigned generation_ = 0;  // changes with every text and Stop
  bool quit_ = false;
  std::string failure_;  // the worker's, reported by the next Say
  bool silenced_ = false;
  std::thread worker_;  // last: it starts once the rest is set
};

}  // namespace

std::unique_ptr<Speech> OpenSdlSpeech(std::ostream& err) {
  Synthesiser* synthesiser = TheSynthesiserOrSayWhy(err);
  if (!synthesiser) return nullptr;
  std::string notLoaded;
  if (!LoadSdl(notLoaded)) {
    err << "VELTA: no sound output for speech (" << notLoaded << "); going on without speech\n";
    return nullptr;
  }
  // ALSA says why it found no card in lines of its own on standard error;
  // SDL's reason says the same in the program's one line.
  std::string why;
  bool started = false;
  SDL_AudioDeviceID device = 0;
  CaughtStandardError([&] {
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!started) {
      why = SDL_GetError();
      return;
    }
    SDL_AudioSpec want{};
    want.freq = synthesiser->SampleRate();
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceSamples;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) why = SDL_GetError();
  });
  if (!started) {
    err << "VELTA: no sound output for speech (" << why << "); going on without speech\n";
    return nullptr;
  }
  if (device == 0) {
    err << "VELTA: no sound device for speech (" << why << "); going on without speech\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::make_unique<SdlSpeech>(*synthesiser, device, err);
}

}  // namespace velta::platform::sdl2
