// Where a backend shows the frame: every frame (640×350, 640×200 …) fills
// the largest 4:3 rectangle centred in the window or the page's canvas, as
// on a CRT, and positions there map back to frame pixels for the mouse.
#pragma once
#include <algorithm>
#include <cstdint>

namespace velta::platform::backends {

// A rectangle in output pixels: left, top, width, height.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

// The largest 4:3 rectangle centred in an output of width × height pixels
// (empty for an empty output).
inline Box AspectBox(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const std::int64_t w = width, h = height;
  Box box;
  if (w * 3 > h * 4) {
    box.h = height;
    box.w = static_cast<int>(h * 4 / 3);
  } else {
    box.w = width;
    box.h = static_cast<int>(w * 3 / 4);
  }
  box.x = (width - box.w) / 2;
  box.y = (height - box.h) / 2;
  return box;
}

struct FramePoint {
  int x = 0, y = 0;
  bool operator==(const FramePoint&) const = default;
};

// The frame pixel under output position (`x`, `y`) when a frame of
// frameWidth × frameHeight fills `box`: x rightward and y downward from the
// top left, clamped to the frame (outside the box the nearest edge pixel).
inline FramePoint OutputToFrame(int x, int y, const Box& box, int frameWidth, int frameHeight) {
  if (box.w <= 0 || box.h <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
  auto axis = [](int pos, int start, int extent, int pixels) {
    const std::int64_t offset = std::int64_t{pos} - start;
    const std::int64_t p = offset < 0 ? -1 : offset * pixels / extent;
    return static_cast<int>(std::clamp<std::int64_t>(p, 0, pixels - 1));
  };
  return {axis(x, box.x, box.w, frameWidth), axis(y, box.y, box.h, frameHeight)};
}

}  // namespace velta::platform::backends
