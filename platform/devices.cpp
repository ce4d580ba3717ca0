/*
 * Keeps keyboard, mouse and video BIOS state behind register-style calls, so a program reads its
 * answers from the same Regs it passed in. Backend input enters through MoveTo and SetButton and
 * is picked up later by function 3. SetScreen only stores a size; ranges and pointer follow it at
 * the next function 0.
 */
#include "platform/devices.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace velta::platform {

Byte KeyBuffer::Pop() {
  Byte b = bytes_.front();
  bytes_.pop_front();
  return b;
}

namespace {

// The range registers CX..DX of functions 7 and 8, as signed words, in order.
std::pair<int, int> Range(const Regs& r) {
  // FFFFh counts as -1, so CX=10, DX=FFFFh gives (-1, 10). Ordering the pair matters because
  // std::clamp in MoveTo needs low <= high.
  int a = static_cast<Int16>(r.cx);
  int b = static_cast<Int16>(r.dx);
  return {std::min(a, b), std::max(a, b)};
}

}  // namespace

void MouseDevice::Call(Regs& r) {
  if (!installed_) return;
  switch (r.ax) {
    case 0:
      r.ax = 0xFFFF;
      r.bx = 2;
      showCount_ = -1;
      // The ranges must be set before MoveTo, which clamps the centre to them.
      xmin_ = 0, xmax_ = screenWidth_ - 1, ymin_ = 0, ymax_ = screenHeight_ - 1;
      pressedSinceRead_ = 0;
      MoveTo(screenWidth_ / 2, screenHeight_ / 2);
      break;
    case 1:
      // The counter stops at 0, so extra shows are not saved up, while two hides need two shows.
      if (showCount_ < 0) ++showCount_;
      break;
    case 2:
      --showCount_;
      break;
    case 3:
      Peek(r);
      pressedSinceRead_ = 0;
      break;
    case 7:
      std::tie(xmin_, xmax_) = Range(r);
      // Moving to the current position pulls the pointer inside the new range.
      MoveTo(x_, y_);
      break;
    case 8:
      std::tie(ymin_, ymax_) = Range(r);
      MoveTo(x_, y_);
      break;
    default:
      break;
  }
}

void MouseDevice::Peek(Regs& r) const {
  // After a quick click buttons_ is 0 but the latch still holds the bit, so one function 3 reports
  // it and the next does not.
  r.bx = buttons_ | pressedSinceRead_;
  r.cx = static_cast<Word>(x_);
  r.dx = static_cast<Word>(y_);
}

void MouseDevice::SetScreen(int width, int height) {
  // A minimum of 1 keeps the reset's upper bound at 0 or more.
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

void MouseDevice::MoveTo(int x, int y) {
  x_ = std::clamp(x, xmin_, xmax_);
  y_ = std::clamp(y, ymin_, ymax_);
}

void MouseDevice::SetButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  Word bit = static_cast<Word>(1u << button);
  buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
  if (down) pressedSinceRead_ |= bit;
}

namespace {

void SetAl(Regs& r, Byte al) { r.ax = static_cast<Word>((r.ax & 0xFF00) | al); }

}  // namespace

// Each adapter answers the requests its BIOS knows and leaves the registers
// of the others untouched, as an older BIOS does.
void VideoBios::Call(Regs& r) const {
  bool vga = adapter_ == Adapter::Vga;
  bool mcga = adapter_ == Adapter::Mcga;
  bool ega = adapter_ == Adapter::Ega;
  if (r.ax == 0x1C00) {
    if (vga) SetAl(r, 0x1C);
  } else if (r.ah() == 0x12 && r.bl() == 0x32) {
    if (vga || mcga) SetAl(r, 0x12);
  } else if (r.ah() == 0x12 && r.bl() == 0x10) {
    if (vga || ega) {
      r.bx = 0x0003;  // BH 0: colour display; BL 3: 256 KB
      r.cx = 0x0009;  // switch settings and feature bits
    }
  } else if (r.ah() == 0x0F) {
    // AH carries 80 columns and AL the mode, so the result is 5003h, or 5007h for Hercules;
    // clearing BH reports page 0.
    r.ax = static_cast<Word>(80 << 8 | (adapter_ == Adapter::Hercules ? 7 : 3));
    r.bx = r.bx & 0x00FF;
  }
}

}  // namespace velta::platform
