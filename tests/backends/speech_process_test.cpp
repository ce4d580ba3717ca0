// Speech in a running game: the game in a window on SDL's dummy video
// driver, its sound on SDL's dummy audio driver, started as its own
// process so that what it maps and what it says on standard error are its
// own. The speech library is mapped only with --speak; without voice data
// or a sound device one line says so and the game goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/backends/spawned.h"

#include "platform/backends/sdl2/sdl_speech.h"
#include "tests/platform/temp_dir.h"

namespace {

using velta::testing::ReadAll;
using velta::testing::Spawn;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Started {
  bool titleShown = false;  // the game reached its title screen
  std::string maps;         // /proc/PID/maps then
  std::string log;          // standard output and error, to its end
};

// Runs the game in the dummy window until its title screen is drawn,
// takes its mapped files, and ends it as a terminal's Ctrl+C would.
Started RunToTitle(const std::vector<std::string>& options, const std::vector<std::string>& extraEnv) {
  velta::testing::TempDir dir;
  const fs::path trace = dir / "trace.jsonl", log = dir / "log";
  std::vector<std::string> argv = {VELTA_GAME_PROGRAM, "--data-dir=" VELTA_SOURCE_DATA_DIR, "--trace=" + trace.string()};
  argv.insert(argv.end(), options.begin(), options.end());
  std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "HOME=" + dir.path(), "PATH=/usr/bin:/bin"};
  if (const char* asan = std::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  Started s;
  const pid_t pid = Spawn(argv, env, log);
  if (pid < 0) return s;
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < end && !s.titleShown) {
    s.titleShown = ReadAll(trace).find("\"s\":\"VELTA\"") != std::string::npos;
    if (!s.titleShown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  s.maps = ReadAll("/proc/" + std::to_string(pid) + "/maps");
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  s.log = ReadAll(log);
  // What the end by Ctrl+C itself says.
  if (auto at = s.log.find("ended by signal"); at != std::string::npos) s.log.erase(at);
  return s;
}

bool MapsSpeechLibrary(const std::string& maps) { return maps.find("libespeak-ng") != std::string::npos; }

TEST(SpeechProcess, TheSpeechLibraryIsMappedOnlyWithSpeak) {
  const Started silent = RunToTitle({}, {"SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(silent.titleShown) << silent.log;
  EXPECT_FALSE(MapsSpeechLibrary(silent.maps));
  EXPECT_NE(silent.maps.find("libSDL2"), std::string::npos) << "the maps were read from the running game";

  const Started speaking = RunToTitle({"--speak"}, {"SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(speaking.titleShown) << speaking.log;
  EXPECT_TRUE(MapsSpeechLibrary(speaking.maps));
  EXPECT_EQ(speaking.log.find("VELTA:"), std::string::npos) << speaking.log;
}

// Each failure: one line on standard error, and the game goes on to its
// title.
TEST(SpeechProcess, WithoutVoiceDataOrSoundDeviceOneLineAndTheGameGoesOn) {
  // The synthesiser's data folder, empty.
  velta::testing::TempDir noVoices;
  fs::create_directory(noVoices / "espeak-ng-data");
  noVoices.Write("asound.conf", "");
  const struct {
    const char* what;
    std::vector<std::string> env;
    std::string line;
  } cases[] = {
      {"no voice data", {"SDL_AUDIODRIVER=dummy", "ESPEAK_DATA_PATH=" + noVoices.path()},
       "VELTA: the speech synthesiser found no voice data (Error processing file '" + noVoices.path() +
           "/espeak-ng-data/phontab': No such file or directory.); install espeak-ng-data; going on without speech\n"},
      {"no sound device", {"SDL_AUDIODRIVER=nonexistent"}, "VELTA: no sound output for speech ("},
      // ALSA with a configuration that knows no device says so in lines of
      // its own on standard error.
      {"no ALSA device", {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + (noVoices / "asound.conf")}, "VELTA: no sound "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Started s = RunToTitle({"--speak"}, c.env);
    EXPECT_TRUE(s.titleShown) << s.log;
    EXPECT_EQ(s.log.rfind(c.line, 0), 0u) << s.log;
    EXPECT_EQ(s.log.find('\n'), s.log.size() - 1) << "one line: " << s.log;
  }
}

}  // namespace

namespace velta::platform {
namespace {

// The 16-bit samples of SDL's disk audio output.
std::vector<std::int16_t> SamplesOf(const std::string& bytes) {
  std::vector<std::int16_t> out(bytes.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return out;
}

struct Heard {
  double rms = 0;      // over the whole file, 0 … 1
  double seconds = 0;  // from the first sound to the last
};

Heard Listen(const std::string& file, int rate) {
  const std::vector<std::int16_t> s = SamplesOf(ReadAll(file));
  double sum = 0;
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i];
    if (std::abs(s[i]) > 300) {
      first = std::min(first, i);
      last = i;
    }
  }
  Heard h;
  if (!s.empty()) h.rms = std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
  if (first < s.size()) h.seconds = static_cast<double>(last - first) / rate;
  return h;
}

// The window's voice on SDL's disk audio driver, which writes what the
// sound card would play into a file at the pace of a sound card: a name is
// heard whole; one cut off at once by Stop is not heard; one cut off by
// the next name after a moment ends there, and the next is heard.
TEST(SdlSpeech, ANameIsHeardUntilTheNextOrStop) {
  velta::testing::TempDir dir;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  const std::string names[] = {"whole", "stopped", "followed"};
  Heard heard[3];
  for (int k = 0; k < 3; ++k) {
    const std::string file = dir / (names[k] + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::ostringstream err;
    std::unique_ptr<Speech> voice = sdl2::OpenSdlSpeech(err);
    ASSERT_NE(voice, nullptr) << err.str();
    voice->Say("Гвинея-Бисау", "Гвинея-Бисау");
    if (k == 1) voice->Stop();
    if (k == 2) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      voice->Say("Чад", "Чад");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    voice.reset();
    std::string why;
    heard[k] = Listen(file, TheSynthesiser(why)->SampleRate());
    std::printf("%s: RMS %.4f, sound for %.2f s\n", names[k].c_str(), heard[k].rms, heard[k].seconds);
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  EXPECT_GT(heard[0].rms, 0.02);
  EXPECT_GT(heard[0].seconds, 0.6);
  EXPECT_LT(heard[1].rms, heard[0].rms / 10);
  EXPECT_GT(heard[2].rms, 0.02);
  EXPECT_LT(heard[2].seconds, heard[0].seconds);
}

}  // namespace
}  // namespace velta::platform
