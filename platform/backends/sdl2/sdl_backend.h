// The SDL2 window: shows the driver's frame with the pointer at 4:3 and
// delivers the keyboard, the mouse and the close button to the host. This
// header keeps SDL out of its users.
#pragma once
#include <memory>

#include "platform/backend.h"
#include "platform/options.h"

namespace velta::platform::sdl2 {

// A window titled "VELTA" of 640·scale × 480·scale (smaller when the
// display is smaller), or full screen. nullptr, with a message on standard
// error, when SDL cannot open one.
std::unique_ptr<Backend> MakeSdlBackend(const Options& options);

// The window's presentation path (compose, upload into a streaming texture,
// draw at 4:3) on a software renderer over a memory surface of
// width × height, for measuring it without a display.
class OffscreenPresenter {
 public:
  OffscreenPresenter(int width, int height);
  ~OffscreenPresenter();
  OffscreenPresenter(const OffscreenPresenter&) = delete;
  OffscreenPresenter& operator=(const OffscreenPresenter&) = delete;

  // False when the surface or the renderer could not be made.
  bool Ok() const;
  void Present(const FrameView& frame, const MouseDevice& mouse);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace velta::platform::sdl2
