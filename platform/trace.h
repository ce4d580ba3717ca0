// The trace of a run: JSON Lines, UTF-8, one event an object, "t" the
// virtual (or real) time in milliseconds.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace velta::platform {

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  // Writes to a file; an empty name records nothing.
  bool OpenFile(const std::string& path);
  // Keeps the lines in memory (the in-process harness).
  void KeepInMemory() { memory_ = true; }

  bool Active() const { return fd_ >= 0 || memory_; }
  // Why the file could not take a line (the disk is full …); empty while
  // all went well. The file then holds the whole lines before that one and
  // takes no more.
  const std::string& FileError() const { return fileError_; }
  // {"t":T,"ev":"text","x":X,"y":Y,"colour":C,"s":"…"}; `bytes` in code page 866.
  void Text(std::uint64_t t, int x, int y, int colour, std::string_view bytes);
  // {"t":T,"ev":"console","s":"…"}; `utf8` already converted.
  void Console(std::uint64_t t, std::string_view utf8);
  // {"t":T,"ev":"speak","s":"…"} — a name said aloud (runs with --speak
  // only), as shown; with "say":"…" when the pronunciation table gives
  // the text said in its place. Both UTF-8.
  void Speak(std::uint64_t t, std::string_view shown, std::string_view said);
  // {"t":T,"ev":"exit","code":N}
  void Exit(std::uint64_t t, int code);

  const std::string& Lines() const { return lines_; }

 private:
  void Emit(const std::string& line);
  int fd_ = -1;
  std::uint64_t written_ = 0;  // bytes of whole lines in the file
  std::string fileError_;
  bool memory_ = false;
  std::string lines_;
};

// JSON string literal (with quotes) of a UTF-8 text.
std::string JsonString(std::string_view utf8);

}  // namespace velta::platform
