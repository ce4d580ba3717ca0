// What the backends show: the driver's indexed frame, composed with the
// mouse pointer into RGB pixels. The pointer is never part of the frame.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace velta::platform {

class MouseDevice;

struct FrameView {
  int width = 0;
  int height = 0;
  const Byte* pixels = nullptr;            // width × height colour indices, top row first
  const std::uint32_t* palette = nullptr;  // 256 entries, 0xRRGGBB
};

// Implemented by the graphics driver: the screen as it is now.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual FrameView Frame() const = 0;
  // Changes whenever anything visible changes.
  virtual std::uint64_t Version() const = 0;
  // Width and height in pixels of the graphics screen of the video mode set
  // up, shown or not yet: what a reset of the mouse driver covers.
  virtual std::pair<int, int> GraphicsScreenSize() const = 0;
};

// Index → 0xFFRRGGBB for every pixel, then the pointer arrow at the mouse
// position when it is visible. `out` is resized to width × height.
void ComposeFrame(const FrameView& frame, const MouseDevice& mouse, std::vector<std::uint32_t>& out);

// The same for rows first … last only (0 ≤ first ≤ last < height, pixels
// and palette given), written into `out`, a whole frame of width × height
// pixels whose other rows are left as they are.
void ComposeRows(const FrameView& frame, const MouseDevice& mouse, int first, int last, std::uint32_t* out);

// The rows the pointer arrow covers below its tip.
constexpr int kPointerRows = 16;

// Writes width × height 0xFFRRGGBB pixels as an 8-bit RGB PNG. False on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);
// The same, written uncompressed without libpng (what WritePng does where
// libpng is missing).
bool WriteStoredPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace velta::platform
