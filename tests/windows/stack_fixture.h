// What the window stack's tests share: a screen with the window layer
// started, test windows by layout, and fresh drawings to compare with.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/frames.h"
#include "lib/windows/rect.h"
#include "lib/windows/stack.h"
#include "lib/windows/swap.h"
#include "lib/windows/textutil.h"
#include "tests/support/graphics_host.h"

namespace velta::stacktest {

using driver::FillPattern;
using driver::kCheckerPattern;
using driver::kSolidPattern;
using testing::GraphicsHost;
using testing::ScreenPixel;
using testing::ScreenPixels;
using testing::HaltCode;
using testing::HostSetup;

using Pixels = std::vector<Byte>;

// Number of differing pixels, for readable failures.
inline std::size_t Differences(const Pixels& a, const Pixels& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// A headless screen with the window layer started and the screen filled
// with its colour, as the programs leave it before they open windows.
class WindowScreen {
 public:
  explicit WindowScreen(const HostSetup& setup = {}) : g_(setup) { g_.StartWindowLayer(); }
  GraphicsHost& g() { return g_; }

 private:
  GraphicsHost g_;
};

// Where a test window stands and how it looks.
struct Layout {
  std::string title;
  Int16 x, y, w, h;
  bool shadow = false;
  FillPattern pattern = kSolidPattern;
};

inline void Define(WindowRecord& r, const Layout& layout) {
  InitWindowRecord(r);
  r.shadow = layout.shadow;
  r.pattern = layout.pattern;
  bool ok = false;
  DefineWindow(r, layout.title, layout.x, layout.y, layout.w, layout.h, ok);
  ASSERT_TRUE(ok);
}

inline WindowRecord* Open(const std::string& title, Int16 x, Int16 y, Int16 w, Int16 h) {
  bool ok = false;
  OpenWindow(title, x, y, w, h, ok);
  EXPECT_TRUE(ok);
  return CurrentWindow();
}

// The windows drawn one over the other, in this order, on a fresh screen.
inline Pixels FreshDrawing(const HostSetup& setup, const std::vector<Layout>& layouts) {
  WindowScreen s(setup);
  std::vector<WindowRecord> records(layouts.size());
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    Define(records[i], layouts[i]);
    ShowWindow(records[i]);
  }
  return ScreenPixels();
}

inline HostSetup WithArgs(std::vector<std::string> args) {
  HostSetup setup;
  setup.args = std::move(args);
  return setup;
}

inline Rect R(Int16 x1, Int16 x2, Int16 y1, Int16 y2) { return Rect{x1, x2, y1, y2}; }

inline int redraws = 0;
inline void CountRedraw() { ++redraws; }

// Long-lived windows under the nested ones, so that every box is shown
// over other windows as well as over the bare screen.
inline void ShowBase(std::vector<WindowRecord>& base) {
  const Layout layouts[] = {{"Base", 0, 0, 320, 200}, {"Side", 280, 120, 360, 229, false, kCheckerPattern}};
  base.resize(2);
  for (int i = 0; i < 2; ++i) {
    Define(base[i], layouts[i]);
    ShowWindow(base[i]);
  }
}

}  // namespace velta::stacktest
