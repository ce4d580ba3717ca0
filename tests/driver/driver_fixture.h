// A headless host in a temporary data directory with the resident driver
// started through a memory interface that counts into the host's heap.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/host.h"
#include "tests/platform/temp_dir.h"

namespace velta::driver::testing {

// Grants a request only when it is smaller than MaxAvail − 512.
struct CountingMemory {
  static void Allocate(MemoryInterface& m) {
    auto& heap = platform::TheHost().heap;
    if (static_cast<long long>(m.size) < static_cast<long long>(heap.MaxAvail()) - 512) {
      heap.Allocate(m.size);
      m.block = next++;
    } else {
      m.block = 0;
    }
  }
  static void Release(MemoryInterface& m) {
    platform::TheHost().heap.Release(m.size);
    m.block = 0;
  }
  static MemoryInterface Make() {
    MemoryInterface m;
    m.allocate = Allocate;
    m.release = Release;
    return m;
  }
  static inline std::uintptr_t next = 1;
};

using ::velta::testing::TempDir;

class DriverTest : public ::testing::Test {
 protected:
  explicit DriverTest(bool initialise = true) {
    platform::Options o;
    o.headless = true;
    o.dataDir = dir.path();
    host = std::make_unique<platform::Host>(o, platform::MakeHeadlessBackend(), std::string());
    host->trace.KeepInMemory();
    platform::SetCurrentHost(host.get());
    d = &Driver::InstallResident(*host);
    heapBeforeInit = host->heap.Used();
    if (initialise) {
      EXPECT_EQ(Op(0, [&](Driver& x) { x.InitPaint(memory); }), 0);
      Op(15, [](Driver& x) { x.GraphMode(); });
    }
  }
  ~DriverTest() override {
    host.reset();
    platform::SetCurrentHost(nullptr);
  }

  // Runs one operation through the common entry; returns its error code.
  template <class F>
  Word Op(Word number, F&& body) {
    if (d->BeginOperation(number)) body(*d);
    return d->TakeErrorCode();
  }

  // The colour of screen pixel (x, y), y upward from the bottom row.
  int Pixel(int x, int y) const {
    auto f = d->Frame();
    return f.pixels[(f.height - 1 - y) * f.width + x];
  }
  // Counts the pixels of colour c in the screen rectangle x1..x2 × y1..y2.
  int Count(int c, int x1, int x2, int y1, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == c;
    return n;
  }
  // Leaves `keep` bytes usable by the memory interface.
  void ShrinkHeap(std::size_t keep) {
    auto& heap = host->heap;
    heap.SetCapacity(heap.Used() + 512 + keep);
  }

  Handle NewWindow(int x, int y, int w, int h) {
    Handle win = 0;
    bool ok = false;
    EXPECT_EQ(Op(84, [&](Driver& x_) { x_.NewWind(win, x, y, w, h, ok); }), 0);
    EXPECT_TRUE(ok);
    return win;
  }

  TempDir dir;
  std::unique_ptr<platform::Host> host;
  MemoryInterface memory = CountingMemory::Make();
  Driver* d = nullptr;
  std::size_t heapBeforeInit = 0;
};

}  // namespace velta::driver::testing
