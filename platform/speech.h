// Speaking the names the games reveal, for a pupil who has never heard how
// they are said: opt-in with --speak. The games call Host::Speak with the
// text they show; the host turns it into UTF-8, looks it up in the
// pronunciation table, writes the trace event and hands the text to the
// backend's voice. Nothing here is loaded or started without --speak.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velta::platform {

// A voice that says one text at a time.
class Speech {
 public:
  virtual ~Speech() = default;
  // Starts saying `utf8`, cutting off what is being said, and returns at
  // once: the program never waits for speech. `utf8` may hold the
  // synthesiser's phoneme mnemonics in [[…]]; `plain` is the same name
  // without them, for a voice that takes text alone.
  virtual void Say(const std::string& utf8, const std::string& plain) = 0;
  // Cuts off what is being said (the program has ended).
  virtual void Stop() = 0;
};

// The pronunciation table: the names as shown (code page 866) whose spoken
// form the synthesiser gets wrong, and the text to say in their place
// (code page 866). File format: one "NAME=TEXT" a line, CR LF or LF, blank
// lines and lines starting with ';' ignored. TEXT may hold the
// synthesiser's phoneme mnemonics in [[…]] (data/README.md); a voice that
// has no such synthesiser says NAME itself then.
struct PronunciationTable {
  std::map<std::string, std::string> said;
  // The text to say for `shown`: its entry, or `shown` itself.
  std::string_view For(std::string_view shown) const;
  // Whether `said` holds phoneme mnemonics.
  static bool HoldsPhonemes(std::string_view said) { return said.find("[[") != std::string_view::npos; }
};

// Reads the table from `bytes`; a bad line is left out with one line on
// `err` naming `file` and the line number.
PronunciationTable ParsePronunciationTable(std::string_view bytes, std::string_view file, std::ostream& err);

// The name of the table's file in the data folder.
inline constexpr std::string_view kPronunciationFile = "SPEECH.TXT";

// Sound: 16-bit signed mono samples at `rate` samples a second.
struct Sound {
  int rate = 0;
  std::vector<std::int16_t> samples;
};

// The bytes of a WAV file (RIFF, PCM, 16-bit mono) holding `sound`.
std::string WavFile(const Sound& sound);

// Turns text into sound: Debian's libespeak-ng with its Russian voice,
// loaded at run time the first time it is asked for (so a run that never
// asks maps no speech library). One synthesiser serves the whole process;
// calls must not overlap.
class Synthesiser {
 public:
  virtual ~Synthesiser() = default;
  virtual int SampleRate() const = 0;
  // Synthesises `utf8`, handing the samples to `sink` as they come; `sink`
  // returns false to cut the text off. False when the synthesiser failed.
  virtual bool Synthesise(const std::string& utf8,
                          const std::function<bool(const std::int16_t*, std::size_t)>& sink) = 0;
};

// What `call` writes on standard error, caught instead of shown: the sound
// and speech libraries report their failures there themselves (ALSA in
// several lines), and the program says them in its own one line. Only at
// start-up, while no other thread of the program writes there. The text
// comes on one line, without its last spaces.
std::string CaughtStandardError(const std::function<void()>& call);

// The process's synthesiser, loaded and set to the Russian voice on the
// first call; nullptr with `error` set (one line, no program name) when the
// library or its voice cannot be had.
Synthesiser* TheSynthesiser(std::string& error);
// The same, saying on `err` why there is none and that the program goes on
// without speech.
Synthesiser* TheSynthesiserOrSayWhy(std::ostream& err);

// A voice that writes what would be heard into `folder` as 001.wav,
// 002.wav … in the order said, each whole (a file is never cut off);
// nullptr, with a line on `err`, when there is no synthesiser or the folder
// cannot be made. A file that cannot be written ends the writing with a
// line on `err`.
std::unique_ptr<Speech> MakeWavSpeech(const std::string& folder, std::ostream& err);

}  // namespace velta::platform
