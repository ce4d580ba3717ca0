// The driver's heaviest drawing operations on the EGA screen, through the
// resident driver of a headless host as the graphics layer calls them.
#include <benchmark/benchmark.h>

#include <memory>

#include "driver/driver.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/host.h"

namespace velta {
namespace {

using driver::Driver;
using driver::Handle;

std::uintptr_t nextBlock = 1;

// The program's memory interface: a request is granted while it leaves
// 512 bytes of the heap free.
void Allocate(driver::MemoryInterface& m) {
  platform::Heap& heap = platform::TheHost().heap;
  if (heap.MaxAvail() > 512 && m.size < heap.MaxAvail() - 512) {
    heap.Allocate(m.size);
    m.block = nextBlock++;
  } else {
    m.block = 0;
  }
}

void Release(driver::MemoryInterface& m) {
  platform::TheHost().heap.Release(m.size);
  m.block = 0;
}

platform::Options BenchOptions() {
  platform::Options o;
  o.headless = true;
  o.dataDir = VELTA_SOURCE_DATA_DIR;
  return o;
}

// A headless host with the resident driver started in graphics mode, the
// screen covered with a checker pattern in two colours.
class DriverSetup {
 public:
  DriverSetup() : host_(BenchOptions(), platform::MakeHeadlessBackend(), "") {
    platform::SetCurrentHost(&host_);
    driver_ = &Driver::InstallResident(host_);
    memory_.allocate = Allocate;
    memory_.release = Release;
    driver_->BeginOperation(driver::Code(driver::Operation::InitPaint));
    driver_->InitPaint(memory_);
    Run(driver::Operation::GraphMode, [&] { driver_->GraphMode(); });
    Run(driver::Operation::SetColorIndex, [&] { driver_->SetColorIndex(3); });
    Run(driver::Operation::FillBlock, [&] { driver_->FillBlock(driver::kCheckerPattern, 0, 639, 0, 349); });
  }
  ~DriverSetup() { platform::SetCurrentHost(nullptr); }
  DriverSetup(const DriverSetup&) = delete;
  DriverSetup& operator=(const DriverSetup&) = delete;

  Driver& driver() { return *driver_; }

  // Runs operation `op`; false when the driver reported an error.
  template <class F>
  bool Run(driver::Operation op, F&& operation) {
    if (!driver_->BeginOperation(driver::Code(op))) return false;
    operation();
    return driver_->TakeErrorCode() == 0;
  }

 private:
  platform::Host host_;
  Driver* driver_ = nullptr;
  driver::MemoryInterface memory_;
};

// Flood fill of a 400×300 area bounded by an outline in colour 15,
// alternately in colours 1 and 2 so that every fill repaints the area.
void BM_FillArea(benchmark::State& state) {
  DriverSetup setup;
  Driver& d = setup.driver();
  d.SetColorIndex(15);
  d.MoveTo(120, 25);
  d.LineTo(519, 25);
  d.LineTo(519, 324);
  d.LineTo(120, 324);
  d.LineTo(120, 25);
  Word colour = 1;
  for (auto _ : state) {
    const bool ok = setup.Run(driver::Operation::FillArea, [&] {
      d.SetColorIndex(colour);
      d.FillArea(driver::kSolidPattern, 320, 175, 15);
    });
    if (!ok) {
      state.SkipWithError("FillArea reported an error");
      break;
    }
    colour = colour == 1 ? 2 : 1;
  }
  state.SetItemsProcessed(state.iterations() * 398 * 298);
}
BENCHMARK(BM_FillArea)->Unit(benchmark::kMicrosecond);

void BM_PutPicture(benchmark::State& state) {
  DriverSetup setup;
  Driver& d = setup.driver();
  Handle picture = 0;
  bool ok = false;
  if (!setup.Run(driver::Operation::GetPicture, [&] { d.GetPicture(picture, 0, 639, 0, 349, ok); }) || !ok) {
    state.SkipWithError("GetPicture of the whole screen failed");
    return;
  }
  for (auto _ : state) {
    if (!setup.Run(driver::Operation::PutPicture, [&] { d.PutPicture(picture, 0, 0); })) {
      state.SkipWithError("PutPicture reported an error");
      break;
    }
  }
  d.DisposePicture(picture);
  state.SetItemsProcessed(state.iterations() * 640 * 350);
}
BENCHMARK(BM_PutPicture)->Unit(benchmark::kMicrosecond);

// A 600×300 block moved by (20, 30) onto itself, so that the copy must
// respect the overlap.
void BM_CopyBlock(benchmark::State& state) {
  DriverSetup setup;
  Driver& d = setup.driver();
  for (auto _ : state) {
    if (!setup.Run(driver::Operation::CopyBlock, [&] { d.CopyBlock(0, 599, 0, 299, 20, 30); })) {
      state.SkipWithError("CopyBlock reported an error");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 600 * 300);
}
BENCHMARK(BM_CopyBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velta
