// A backend shows frames and turns the user's input into the host's devices.
// The SDL2 window and the headless memory screen implement it; nothing above
// platform/backends knows which one runs.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/display.h"

namespace velta::platform {

class Host;
class Speech;

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the frame with the pointer.
  virtual void Present(const FrameView& frame, const MouseDevice& mouse) = 0;
  // Waits until input arrives or the host clock reaches `deadlineMs`
  // (nullopt: no deadline), and delivers any input into the host's devices
  // (keys, mouse, close request). Returns true when something was delivered.
  virtual bool Wait(Host& host, std::optional<std::uint64_t> deadlineMs) = 0;
  // After a reset of the mouse driver: a backend with a real pointer puts
  // the driver's pointer where it is.
  virtual void PointerAfterReset(Host&) {}
  // The connection to the desktop is gone: nothing can be shown or arrive.
  virtual bool Lost() const { return false; }
  // What the program says on standard error when it ends for Lost.
  virtual std::string_view LostMessage() const { return "the connection to the display was lost"; }
  // Whether the program holds changes that ending it now would lose. A
  // backend whose user can close it without the program's exit path (a
  // browser tab) asks the user first while there are.
  virtual void UnsavedChanges(bool) {}
  // The voice of a run with --speak: nullptr (after one line on `err` when
  // it should have had one) for a silent run. Called once, at start.
  virtual std::unique_ptr<Speech> OpenSpeech(std::ostream& err);
  // The voice of --speak-wav, writing into `folder` (MakeWavSpeech). A
  // backend still starting on a thread of its own finishes first: the
  // synthesiser's start catches standard error for a moment.
  virtual std::unique_ptr<Speech> OpenWavSpeech(const std::string& folder, std::ostream& err);
};

}  // namespace velta::platform
