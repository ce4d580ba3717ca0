// ParseScript on any bytes: it either refuses the text with a line number
// or gives commands that each stand for one input, wait or snapshot.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/script.h"

using namespace velta::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto commands = ParseScript(text, error);
  if (!commands) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const ScriptCommand& c : *commands) {
    if (c.line < 1) __builtin_trap();
    if (c.kind == ScriptCommand::Kind::Wait && c.ms > (std::uint64_t{1} << 62)) __builtin_trap();
    if (c.kind == ScriptCommand::Kind::Text && (c.name.empty() || c.typed != 0)) __builtin_trap();
    if (c.kind == ScriptCommand::Kind::Snap &&
        (c.name.empty() || c.name[0] == '.' || c.name.find_first_of("/\\") != std::string::npos))
      __builtin_trap();
  }
  return 0;
}
