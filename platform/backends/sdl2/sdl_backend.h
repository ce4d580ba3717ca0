// The SDL2 window: shows the driver's frame with the pointer at 4:3 and
// delivers the keyboard, the mouse and the close button to the host. This
// header keeps SDL out of its users.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/backend.h"
#include "platform/options.h"

namespace velta::platform::sdl2 {

// A window titled "VELTA" of 640·scale × 480·scale (smaller when the
// display is smaller), or full screen, shown with its first frame. nullptr,
// with a message on standard error, when SDL cannot open one. Over an X
// display (DISPLAY set, no SDL_VIDEODRIVER) it is opened on a thread while
// the program starts, and a display that cannot be reached is reported by
// the backend's Lost and LostMessage instead.
std::unique_ptr<Backend> MakeSdlBackend(const Options& options);

// The window's presentation path (compose, find the rows that changed,
// scale them at 4:3) over a memory surface of width × height, for measuring
// and testing it without a display.
class OffscreenPresenter {
 public:
  OffscreenPresenter(int width, int height);
  ~OffscreenPresenter();
  OffscreenPresenter(const OffscreenPresenter&) = delete;
  OffscreenPresenter& operator=(const OffscreenPresenter&) = delete;

  // False when the surface could not be made.
  bool Ok() const;
  // Draws what changed since the last frame, or everything with `whole`;
  // false when nothing was drawn.
  bool Present(const FrameView& frame, const MouseDevice& mouse, bool whole = false);
  // A pixel of the surface, 0xAARRGGBB, x rightward and y downward.
  std::uint32_t Pixel(int x, int y) const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace velta::platform::sdl2
