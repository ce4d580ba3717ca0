/*
 * Records a run's events as lines of JSON. The event methods build one object each and hand it to
 * Emit, which adds it to the file, to memory or to both; they return early when neither is in use.
 * Text converts its bytes from code page 866, while the other strings are expected in UTF-8.
 */
#include "platform/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velta::platform {

Trace::~Trace() {
  if (fd_ >= 0) ::close(fd_);
}

bool Trace::OpenFile(const std::string& path) {
  if (path.empty()) return false;
  // O_NOCTTY keeps a terminal given as the path from becoming the controlling one, and O_CLOEXEC
  // closes the descriptor in programs started by exec.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  return fd_ >= 0;
}

void Trace::Text(std::uint64_t t, int x, int y, int colour, std::string_view bytes) {
  if (!Active()) return;
  Emit("{\"t\":" + std::to_string(t) + ",\"ev\":\"text\",\"x\":" + std::to_string(x) +
       ",\"y\":" + std::to_string(y) + ",\"colour\":" + std::to_string(colour) +
       ",\"s\":" + JsonString(ToUtf8(bytes, CodePage::Cp866, false)) + "}");
}

void Trace::Console(std::uint64_t t, std::string_view utf8) {
  if (!Active()) return;
  Emit("{\"t\":" + std::to_string(t) + ",\"ev\":\"console\",\"s\":" + JsonString(utf8) + "}");
}

void Trace::Speak(std::uint64_t t, std::string_view shown, std::string_view said) {
  if (!Active()) return;
  std::string line = "{\"t\":" + std::to_string(t) + ",\"ev\":\"speak\",\"s\":" + JsonString(shown);
  if (said != shown) line += ",\"say\":" + JsonString(said);
  Emit(line + "}");
}

void Trace::Exit(std::uint64_t t, int code) {
  if (!Active()) return;
  Emit("{\"t\":" + std::to_string(t) + ",\"ev\":\"exit\",\"code\":" + std::to_string(code) + "}");
}

// Each line goes to the file at once, so that the trace of a run that dies
// is kept up to its last event. A line the file cannot take whole is taken
// back, and nothing more is written.
void Trace::Emit(const std::string& line) {
  if (fd_ >= 0 && fileError_.empty()) {
    const std::string whole = line + '\n';
    std::size_t done = 0;
    while (done < whole.size()) {
      const ssize_t n = ::write(fd_, whole.data() + done, whole.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fileError_ = n < 0 ? std::strerror(errno) : "nothing written";
        // Cuts the file back to its whole lines: with 120 bytes written and 30 of the next line
        // taken, it shrinks from 150 to 120. Where this fails, as on a pipe, the message says so.
        if (done > 0 && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) fileError_ += ", a line cut short";
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    if (fileError_.empty()) written_ += whole.size();
  }
  // A file error does not stop the copy in memory.
  if (memory_) {
    lines_ += line;
    lines_ += '\n';
  }
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // char may be signed; a UTF-8 byte such as 0xD0 would then be negative and pass for a control
    // character below 0x20.
    auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (b < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", b);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace velta::platform
