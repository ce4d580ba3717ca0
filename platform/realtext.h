// Reading a decimal real without std::from_chars, which the browser
// build's library lacks for reals.
#pragma once
#include <optional>
#include <string_view>

namespace velta::platform {

// The whole of `token` as [-] digits [. [digits]] [e|E [+|-] digits], or
// nullopt: also for what strtod would take beyond that (hexadecimal, inf,
// nan, leading blanks) and for a value out of the range of double.
std::optional<double> DecimalReal(std::string_view token);

}  // namespace velta::platform
