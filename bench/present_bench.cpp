// Presenting a 640×350 frame: composing the indexed pixels with the pointer
// into 0xFFRRGGBB, and the window's path (compose, find the changed rows,
// scale them at 4:3) into a memory surface, whole and for a marker move.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/backends/sdl2/sdl_backend.h"
#include "platform/devices.h"
#include "platform/display.h"

namespace velta {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;

// A 640×350 frame of all 16 EGA colours, with the pointer shown in the middle.
struct EgaFrame {
  EgaFrame() : pixels(kWidth * kHeight), mouse(true) {
    constexpr std::array<std::uint32_t, 16> ega{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (std::size_t i = 0; i < ega.size(); ++i) palette[i] = ega[i];
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = static_cast<Byte>((x / 8 + y / 4) & 15);
    platform::Regs range;
    range.ax = 8;
    range.dx = kHeight - 1;
    mouse.Call(range);
    platform::Regs show;
    show.ax = 1;
    mouse.Call(show);
    mouse.MoveTo(kWidth / 2, kHeight / 2);
  }
  platform::FrameView View() const { return {kWidth, kHeight, pixels.data(), palette.data()}; }

  std::vector<Byte> pixels;
  std::array<std::uint32_t, 256> palette{};
  platform::MouseDevice mouse;
};

void BM_ComposeFrame(benchmark::State& state) {
  EgaFrame frame;
  std::vector<std::uint32_t> out;
  for (auto _ : state) {
    platform::ComposeFrame(frame.View(), frame.mouse, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ComposeFrame);

// Argument: the window's width; its height is ¾ of it. The whole frame
// drawn, as after the window was exposed.
void BM_PresentWholeFrame(benchmark::State& state) {
  EgaFrame frame;
  const int width = static_cast<int>(state.range(0));
  platform::sdl2::OffscreenPresenter presenter(width, width * 3 / 4);
  if (!presenter.Ok()) {
    state.SkipWithError("no surface");
    return;
  }
  for (auto _ : state) presenter.Present(frame.View(), frame.mouse, true);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PresentWholeFrame)->Arg(640)->Arg(1280)->Unit(benchmark::kMicrosecond);

// A menu marker moving: one 14-row item of 184 pixels inverted each frame,
// as a key press changes it; only its rows are drawn again.
void BM_PresentMarkerMove(benchmark::State& state) {
  EgaFrame frame;
  const int width = static_cast<int>(state.range(0));
  platform::sdl2::OffscreenPresenter presenter(width, width * 3 / 4);
  if (!presenter.Ok()) {
    state.SkipWithError("no surface");
    return;
  }
  presenter.Present(frame.View(), frame.mouse, true);
  for (auto _ : state) {
    for (int y = 161; y < 175; ++y)
      for (int x = 232; x < 416; ++x) frame.pixels[y * kWidth + x] ^= 15;
    presenter.Present(frame.View(), frame.mouse);
  }
}
BENCHMARK(BM_PresentMarkerMove)->Arg(1280)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velta
