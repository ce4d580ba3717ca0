// The reals of text files where from_chars cannot read them (the browser
// build): the answers from_chars gives natively.
#include "platform/realtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace velta::platform {
namespace {

std::optional<double> ByFromChars(std::string_view s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Text files hand over tokens that start with a digit (after a minus);
// for those the answer is from_chars's, and the rest is refused.
TEST(DecimalRealTest, AgreesWithFromCharsAndRefusesWhatDoesNotStartWithADigit) {
  const std::string_view agreeing[] = {
      "0", "12", "-3", "1.5", "1.", "-0.25", "2e3", "2E-3", "1e+2", "007.50",
      "1e", "1e+", "1.5x", "1,5", "0x1p3", "1e400",
  };
  for (std::string_view t : agreeing) {
    SCOPED_TRACE(t);
    EXPECT_EQ(DecimalReal(t), ByFromChars(t));
  }
  for (std::string_view t : {".5", "-.5", "-", "", " 1", "+1", "inf", "nan", "-inf"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(DecimalReal(t), std::nullopt);
  }
}

}  // namespace
}  // namespace velta::platform
