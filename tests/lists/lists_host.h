// Host set-up shared by the list tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "tests/support/graphics_host.h"

namespace velta::testing {

inline HostSetup MakeSetup(std::vector<std::string> args, std::string script, bool mouse) {
  HostSetup s;
  s.args = std::move(args);
  s.script = std::move(script);
  s.mouse = mouse;
  return s;
}

// Script lines that let the program settle: every poll of the keyboard or
// the mouse that finds nothing new takes one script line.
inline std::string Settle(int lines = 12) {
  std::string s;
  for (int i = 0; i < lines; ++i) s += "wait 1\n";
  return s;
}

// The pointer to screen pixel (x, y), origin lower left.
inline std::string Move(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\n" + Settle();
}

// A press held for a while, then the release.
inline std::string Click(int held = 12) { return "press\n" + Settle(held) + "release\n" + Settle(); }

inline std::string Keys(const std::string& names) { return "key " + names + "\n" + Settle(); }

// A screen pixel (origin lower left) as it is on the screen now.
inline Byte ScreenPixel(int x, int y) {
  const platform::FrameView f = driver::Driver::Resident()->Frame();
  return f.pixels[(f.height - 1 - y) * f.width + x];
}

}  // namespace velta::testing
