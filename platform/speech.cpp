/*
 * Turns texts into numbered WAV files, reads the pronunciation table and catches what libraries
 * print on standard error. A spoken text goes through the synthesiser into a Sound, through
 * WavFile into bytes, and through WriteReplacing onto the disk. MakeWavSpeech builds the voice
 * only once it has a synthesiser and a folder. When speech fails, a line on the error stream says
 * so and the program goes on without it.
 */
#include "platform/speech.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "platform/backend.h"

namespace velta::platform {

namespace {

// The result is a view into the same bytes as `s`, so it lasts only as long as they do.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The lowest byte goes first: 44100 is 0xAC44, so with four bytes it becomes 44 AC 00 00.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Writes `bytes` to `path` through a new file renamed over it, so that a
// link standing at `path` is replaced, never written through.
std::string WriteReplacing(const std::filesystem::path& path, const std::string& bytes) {
  // The new file stands beside its target, as in 001.wav.part, so the rename stays within one
  // folder.
  const std::filesystem::path temporary = path.string() + ".part";
  // O_NOFOLLOW makes the open fail when a link stands at the temporary name; O_TRUNC empties a
  // leftover of an earlier run.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return std::strerror(errno);
  std::size_t done = 0;
  std::string why;
  // write may take fewer bytes than it was given, so the loop goes on from `done`; a call
  // interrupted by a signal is simply repeated.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "nothing written";
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // close can report a write error that came late, so it has to be checked before the rename; an
  // earlier reason is kept.
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) why = std::strerror(errno);
  // On failure the target keeps what it held before, and only the partial file goes.
  if (!why.empty()) ::unlink(temporary.c_str());
  return why;
}

class WavSpeech final : public Speech {
 public:
  WavSpeech(Synthesiser& synthesiser, std::filesystem::path folder, std::ostream& err)
      : synthesiser_(synthesiser), folder_(std::move(folder)), err_(err) {}

  // Synthesised whole before it returns: a file holds what would be heard
  // if nothing cut it off. The run's clock does not move meanwhile.
  void Say(const std::string& utf8, const std::string&) override {
    // One failure silences the voice for good, so the reason is printed once and not again for the
    // texts that follow.
    if (failed_) return;
    Sound sound{synthesiser_.SampleRate(), {}};
    // The sink copies the samples out as they come and returns true, so the text is never cut off.
    const bool ok = synthesiser_.Synthesise(utf8, [&sound](const std::int16_t* s, std::size_t n) {
      sound.samples.insert(sound.samples.end(), s, s + n);
      return true;
    });
    if (!ok) {
      err_ << "VELTA: the speech synthesiser failed on \"" << utf8 << "\"; going on without speech\n";
      failed_ = true;
      return;
    }
    char name[16];
    // Counting up first makes the first file 001.wav. Three digits are a minimum: the 1000th is
    // 1000.wav, and the longest 32-bit number still fits in the buffer.
    std::snprintf(name, sizeof name, "%03u.wav", ++count_);
    if (std::string why = WriteReplacing(folder_ / name, WavFile(sound)); !why.empty()) {
      err_ << "VELTA: cannot write " << (folder_ / name).string() << " (" << why << "); no more speech is written\n";
      failed_ = true;
    }
  }
  // Say has written its file by the time it returns, so there is nothing left to cut off.
  void Stop() override {}

 private:
  // Neither the synthesiser nor the stream is owned; both must outlive this object.
  Synthesiser& synthesiser_;
  std::filesystem::path folder_;
  std::ostream& err_;
  unsigned count_ = 0;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<Speech> Backend::OpenSpeech(std::ostream&) { return nullptr; }

std::unique_ptr<Speech> Backend::OpenWavSpeech(const std::string& folder, std::ostream& err) {
  return MakeWavSpeech(folder, err);
}

// The view returned points either into the table or at the caller's own bytes, so it must not
// outlive whichever it came from.
std::string_view PronunciationTable::For(std::string_view shown) const {
  auto it = said.find(std::string(shown));
  return it == said.end() ? shown : std::string_view(it->second);
}

// Blanks around the name and the text are dropped, and only the first '=' divides them: "A = B=C"
// gives the name A and the text "B=C". When a name comes twice, the first entry stands.
PronunciationTable ParsePronunciationTable(std::string_view bytes, std::string_view file, std::ostream& err) {
  PronunciationTable table;
  if (auto end = bytes.find('\x1A'); end != std::string_view::npos) bytes = bytes.substr(0, end);  // Ctrl-Z
  int number = 0;
  while (!bytes.empty()) {
    const std::size_t eol = bytes.find('\n');
    std::string_view line = bytes.substr(0, eol);
    // The last line may lack its LF. npos + 1 would wrap to 0 and read the same line again without
    // end, so that case empties `bytes` instead.
    bytes = eol == std::string_view::npos ? std::string_view() : bytes.substr(eol + 1);
    // Blank lines and comments count too, so the number matches what an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = TrimBlanks(line);
    if (content.empty() || content.front() == ';') continue;
    const std::size_t eq = content.find('=');
    const std::string_view name = TrimBlanks(content.substr(0, eq));
    const std::string_view text = eq == std::string_view::npos ? std::string_view() : TrimBlanks(content.substr(eq + 1));
    auto bad = [&](const char* why) {
      err << "VELTA: " << file << " line " << number << ": " << why << "; the line is left out\n";
    };
    if (eq == std::string_view::npos || name.empty() || text.empty()) {
      bad("expected NAME=TEXT");
    } else if (table.said.count(std::string(name)) != 0) {
      bad("the name is already in the table");
    } else {
      table.said.emplace(name, text);
    }
  }
  return table;
}

std::string WavFile(const Sound& sound) {
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own first eight bytes: 4 for WAVE, 24 for the format chunk and 8
  // for the data chunk's head make 36. Three samples give 6 data bytes, a size of 42 and a file of
  // 50 bytes.
  PutLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);  // the format chunk's size
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, static_cast<std::uint32_t>(sound.rate), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(sound.rate) * 2, 4);  // bytes a second
  PutLittleEndian(out, 2, 2);   // bytes a sample frame
  PutLittleEndian(out, 16, 2);  // bits a sample
  out += "data";
  PutLittleEndian(out, dataBytes, 4);
  // Going through the unsigned type keeps the two's complement bits: -2 becomes 0xFFFE, written FE
  // FF.
  for (std::int16_t s : sound.samples) PutLittleEndian(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

Synthesiser* TheSynthesiserOrSayWhy(std::ostream& err) {
  std::string why;
  Synthesiser* synthesiser = TheSynthesiser(why);
  if (!synthesiser) err << "VELTA: " << why << "; going on without speech\n";
  return synthesiser;
}

std::unique_ptr<Speech> MakeWavSpeech(const std::string& folder, std::ostream& err) {
  // The synthesiser is asked for first, so a run without one leaves no empty folder behind.
  Synthesiser* synthesiser = TheSynthesiserOrSayWhy(err);
  if (!synthesiser) return nullptr;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    err << "VELTA: cannot make the speech folder " << folder << (ec ? " (" + ec.message() + ")" : "")
        << "; going on without speech\n";
    return nullptr;
  }
  return std::make_unique<WavSpeech>(*synthesiser, folder, err);
}

std::string CaughtStandardError(const std::function<void()>& call) {
  // Empties what is already buffered, so that it reaches the real standard error and not the
  // caught text.
  std::fflush(stderr);
  FILE* caught = std::tmpfile();
  const int saved = caught ? ::dup(STDERR_FILENO) : -1;
  // Without a temporary file or a spare descriptor, `call` still runs; its output is then shown as
  // usual and the result is empty.
  if (saved < 0) {
    if (caught) std::fclose(caught);
    call();
    return "";
  }
  ::dup2(::fileno(caught), STDERR_FILENO);
  call();
  // This flush has to come before the old descriptor is put back, or text still buffered would
  // escape to the real one.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string text;
  // The duplicated descriptor shares its file position with `caught`, so after the writes it
  // stands at the end and reading must start over.
  std::rewind(caught);
  for (int c; (c = std::fgetc(caught)) != EOF;) text += c == '\n' ? ' ' : static_cast<char>(c);
  std::fclose(caught);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}


}  // namespace velta::platform
