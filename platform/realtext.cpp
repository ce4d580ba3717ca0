#include "platform/realtext.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace velta::platform {

// The form is checked here, so that strtod's extras stay refused; the
// programs never set a locale, so strtod reads a point.
std::optional<double> DecimalReal(std::string_view token) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
    return i > start;
  };
  if (i < token.size() && token[i] == '-') ++i;
  if (!digits()) return std::nullopt;
  if (i < token.size() && token[i] == '.') {
    ++i;
    digits();
  }
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    if (!digits()) return std::nullopt;
  }
  if (i != token.size()) return std::nullopt;
  const std::string text(token);
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace velta::platform
