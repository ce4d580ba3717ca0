// The keyboard buffer, the mouse device (INT 33h) and the BIOS video
// services of the adapter test (INT 10h), as the programs see them.
#pragma once
#include <array>
#include <deque>

#include "platform/options.h"
#include "platform/types.h"

namespace velta::platform {

// Registers of a software interrupt call.
struct Regs {
  Word ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0;
  Byte al() const { return ax & 0xFF; }
  Byte ah() const { return ax >> 8; }
  Byte bl() const { return bx & 0xFF; }
  Byte bh() const { return bx >> 8; }
};

// The BIOS keyboard buffer as the run-time library's ReadKey sees it: an
// ordinary key is one byte, an extended key the byte 0 followed by its
// scan code.
class KeyBuffer {
 public:
  void PushChar(Byte ch) { bytes_.push_back(ch); }
  void PushExtended(Byte scan) { bytes_.push_back(0); bytes_.push_back(scan); }
  bool Empty() const { return bytes_.empty(); }
  Byte Pop();  // precondition: !Empty()
  void Clear() { bytes_.clear(); }

 private:
  std::deque<Byte> bytes_;
};

// The mouse driver. Positions are pixels of the screen, x rightward and y
// downward from the top left, as INT 33h reports them; the backend moves the
// pointer and sets the buttons.
class MouseDevice {
 public:
  explicit MouseDevice(bool installed) : installed_(installed) {}

  bool Installed() const { return installed_; }
  // Whether the interrupt vector 33h points at a driver (not zero, not IRET).
  // Without a driver the vector points at an IRET (CFh).
  Byte VectorFirstByte() const { return installed_ ? 0xEB : 0xCF; }

  // INT 33h functions 0 (reset: AX FFFFh, BX buttons; the pointer hidden,
  // its ranges the whole screen and the pointer at the screen's centre),
  // 1 (show), 2 (hide), 3 (BX buttons, CX x, DX y), 7 (x range CX..DX),
  // 8 (y range CX..DX). Without a driver the call leaves the registers
  // alone. Function 3 reports a button that went down since the previous
  // function 3 as down, even when it is already up again, so that no click
  // is lost between two reads.
  void Call(Regs& r);
  // What function 3 would answer now, without taking the pressed buttons
  // as reported.
  void Peek(Regs& r) const;
  // The screen of the video mode, in pixels: what a reset covers.
  void SetScreen(int width, int height);

  // The pointer is drawn when the show counter is 0 (DOS semantics: the
  // counter starts at -1, function 1 increments it up to 0, function 2
  // decrements it).
  bool PointerVisible() const { return installed_ && showCount_ == 0; }
  int X() const { return x_; }
  int Y() const { return y_; }
  Word Buttons() const { return buttons_; }

  // Input from the backend or the script, in screen pixels (y downward).
  void MoveTo(int x, int y);
  void SetButton(int button, bool down);
  // Whether the user's pointer has left the window (a backend with a real
  // pointer says so): the driver's pointer then stands where it was kept, on
  // the screen's edge, and points at nothing there. No INT 33h function
  // reports it.
  bool Away() const { return away_; }
  void SetAway(bool away) { away_ = away; }

 private:
  bool installed_;
  int showCount_ = -1;
  int x_ = 0, y_ = 0;
  int xmin_ = 0, xmax_ = 639, ymin_ = 0, ymax_ = 199;
  int screenWidth_ = 640, screenHeight_ = 200;
  Word buttons_ = 0;
  Word pressedSinceRead_ = 0;  // buttons that went down since function 3
  bool away_ = false;
};

// The video BIOS of the adapter named by --adapter, answering the requests
// of the adapter test: AX=1C00h (VGA state buffer size), AH=12h BL=32h
// (MCGA/VGA video addressing), AH=12h BL=10h (EGA information), AH=0Fh
// (current video mode: 7 on a monochrome adapter, else 3).
class VideoBios {
 public:
  explicit VideoBios(Adapter adapter) : adapter_(adapter) {}
  void Call(Regs& r) const;
  Adapter adapter() const { return adapter_; }

 private:
  Adapter adapter_;
};

}  // namespace velta::platform
