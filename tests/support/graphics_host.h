// A headless host with the resident driver and the graphics modules started,
// for tests of the layers above the driver.
#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/host.h"

namespace velta::testing {

struct HostSetup {
  std::vector<std::string> args;      // the program's own arguments (EGA, CGA, MONO)
  std::string script;                 // scripted input
  std::string dataDir = VELTA_SOURCE_DATA_DIR;
  platform::Adapter adapter = platform::Adapter::Vga;
  bool mouse = true;
  unsigned heapKB = 16 * 1024;
};

class GraphicsHost {
 public:
  explicit GraphicsHost(const HostSetup& setup = {});
  ~GraphicsHost();

  // The start-up of the graphics modules, then GraphMode.
  void StartGraphics();
  // The start-up of every shared module in the programs' order, then
  // GraphMode.
  void StartWindows();
  // StartGraphics, then the window layer's own modules (rectangles, frames,
  // text utilities, the window stack), and the screen cleared to its
  // colour, as the programs leave it before they open windows.
  void StartWindowLayer();

  platform::Host& host() { return *host_; }
  std::string Out() const { return out_.str(); }
  std::string Trace() const { return host_->trace.Lines(); }

 private:
  std::ostringstream out_;
  std::ostringstream err_;
  std::unique_ptr<platform::Host> host_;
};

// The visible screen's colour indices, top row first.
std::vector<Byte> ScreenPixels();
// One pixel of the visible screen, y upward from the bottom row.
Byte ScreenPixel(int x, int y);

// Runs `body`; returns the code of the Halt that ended it, or -1 when it
// returned normally.
template <class F>
int HaltCode(F&& body) {
  try {
    body();
  } catch (const platform::HaltSignal& h) {
    return h.code;
  }
  return -1;
}

}  // namespace velta::testing
