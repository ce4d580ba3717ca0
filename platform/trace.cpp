#include "platform/trace.h"

#include <cstdio>

namespace velta::platform {

bool Trace::OpenFile(const std::string& path) {
  if (path.empty()) return false;
  file_.open(path, std::ios::binary | std::ios::trunc);
  return file_.is_open();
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

void Trace::Exit(std::uint64_t t, int code) {
  if (!Active()) return;
  Emit("{\"t\":" + std::to_string(t) + ",\"ev\":\"exit\",\"code\":" + std::to_string(code) + "}");
}

// Each line is flushed, so that the trace of a run that dies is kept up to
// its last event.
void Trace::Emit(const std::string& line) {
  if (file_.is_open()) {
    file_ << line << '\n';
    file_.flush();
  }
  if (memory_) {
    lines_ += line;
    lines_ += '\n';
  }
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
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
