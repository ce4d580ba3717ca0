/*
 * Checks the emulated video BIOS, mouse driver and key buffer through the register calls a DOS
 * program would make. A request goes in as a filled Regs and the answer is read back from the same
 * object, so registers left unchanged are how a test sees that a request was ignored. The mouse
 * tests also move the pointer and buttons from the host side and then read them with function 3.
 * Mouse state lasts from call to call, so the order of calls within a test matters.
 */
#include "platform/devices.h"

#include <gtest/gtest.h>

namespace velta::platform {
namespace {

// The adapter test of the graphics layer: 4 VGA, 3 EGA, 2 MCGA, 1 CGA,
// 0 monochrome.
int AdapterClass(const VideoBios& bios) {
  Regs r;
  r.ax = 0x1C00, r.cx = 0xFFFF;
  bios.Call(r);
  if (r.al() == 0x1C) return 4;
  r = Regs{};
  // The first request that is answered decides the class, so this one counts only after the 0x1C00
  // request was ignored.
  r.ax = 0x1200, r.bx = 0x0032;
  bios.Call(r);
  if (r.al() == 0x12) return 2;
  Regs mode;
  mode.ax = 0x0F00;
  bios.Call(mode);
  bool monoMode = (mode.al() & 0x7F) == 7;
  r = Regs{};
  // CX starts at 0xFFFF so that an ignored request can be told from an answered one, which has to
  // change it.
  r.ax = 0x1200, r.bx = 0x0010, r.cx = 0xFFFF;
  bios.Call(r);
  // BH is 1 for a monochrome EGA and 0 for a colour one. It must agree with the current mode,
  // where 7 is the monochrome text mode; otherwise the EGA is not the active adapter.
  if (r.cx != 0xFFFF && r.bh() <= 1 && (r.bh() == 1) == monoMode) return 3;
  return monoMode ? 0 : 1;
}

TEST(VideoBios, TheAdapterTestFindsEachAdapter) {
  struct Case {
    Adapter adapter;
    int adapterClass;
  } cases[] = {{Adapter::Vga, 4}, {Adapter::Mcga, 2}, {Adapter::Ega, 3}, {Adapter::Cga, 1},
               {Adapter::Hercules, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter));
    EXPECT_EQ(AdapterClass(VideoBios(c.adapter)), c.adapterClass);
  }
}

TEST(VideoBios, RequestsAnAdapterDoesNotKnowLeaveTheRegisters) {
  for (Adapter a : {Adapter::Cga, Adapter::Hercules}) {
    for (Word bx : {0x0010, 0x0032}) {
      Regs r;
      r.ax = 0x1200, r.bx = bx, r.cx = 0xFFFF, r.dx = 0x1234;
      VideoBios(a).Call(r);
      EXPECT_EQ(r.ax, 0x1200);
      EXPECT_EQ(r.bx, bx);
      EXPECT_EQ(r.cx, 0xFFFF);
      EXPECT_EQ(r.dx, 0x1234);
    }
  }
  Regs r;
  r.ax = 0x1C00, r.cx = 0xFFFF;
  VideoBios(Adapter::Mcga).Call(r);
  EXPECT_EQ(r.ax, 0x1C00);

  Regs mode;
  mode.ax = 0x0F00, mode.bx = 0x1234;
  VideoBios(Adapter::Ega).Call(mode);
  // AH holds the 80 columns (0x50) and AL the mode, 3. BH is the active page, so its old value
  // 0x12 must be overwritten.
  EXPECT_EQ(mode.ax, 0x5003);
  EXPECT_EQ(mode.bh(), 0);
}

TEST(MouseDevice, WithoutADriverCallsChangeNothing) {
  MouseDevice mouse(false);
  // 0xCF is the x86 IRET opcode: an interrupt handler that begins with it returns at once, so no
  // driver is there.
  EXPECT_EQ(mouse.VectorFirstByte(), 0xCF);
  for (Word fn : {0, 1, 3}) {
    Regs r;
    r.ax = fn, r.bx = 7, r.cx = 8, r.dx = 9;
    mouse.Call(r);
    EXPECT_EQ(r.ax, fn);
    EXPECT_EQ(r.bx, 7);
  }
  EXPECT_FALSE(mouse.PointerVisible());
}

Regs Call(MouseDevice& mouse, Word fn, Word cx = 0, Word dx = 0) {
  Regs r;
  r.ax = fn, r.cx = cx, r.dx = dx;
  mouse.Call(r);
  return r;
}

TEST(MouseDevice, ResetShowAndHideCountLikeTheDriver) {
  MouseDevice mouse(true);
  EXPECT_NE(mouse.VectorFirstByte(), 0xCF);
  Regs reset = Call(mouse, 0);
  EXPECT_EQ(reset.ax, 0xFFFF);
  EXPECT_EQ(reset.bx, 2);
  EXPECT_FALSE(mouse.PointerVisible());
  Call(mouse, 1);
  EXPECT_TRUE(mouse.PointerVisible());
  Call(mouse, 1);  // the counter stops at 0
  Call(mouse, 2);
  EXPECT_FALSE(mouse.PointerVisible());
  // The second hide takes the counter from -1 to -2, so one show reaches only -1 and the pointer
  // stays hidden; the next reaches 0 and shows it.
  Call(mouse, 2);
  Call(mouse, 1);
  EXPECT_FALSE(mouse.PointerVisible());
  Call(mouse, 1);
  EXPECT_TRUE(mouse.PointerVisible());
  Call(mouse, 0);
  EXPECT_FALSE(mouse.PointerVisible());
}

TEST(MouseDevice, PositionButtonsAndRanges) {
  MouseDevice mouse(true);
  Call(mouse, 0);
  Call(mouse, 7, 0, 639);
  Call(mouse, 8, 0, 349);
  mouse.MoveTo(0, 349);
  mouse.SetButton(0, true);
  mouse.SetButton(2, true);
  Regs r = Call(mouse, 3);
  EXPECT_EQ(r.bx, 0b101);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 349);
  mouse.SetButton(0, false);
  mouse.SetButton(1, true);
  EXPECT_EQ(Call(mouse, 3).bx, 0b110);

  mouse.MoveTo(700, -5);
  EXPECT_EQ(mouse.X(), 639);
  EXPECT_EQ(mouse.Y(), 0);
  Call(mouse, 7, 100, 10);  // the ends in either order
  // Setting a range moves the pointer into it at once: X was 639 and becomes 100, the upper end.
  EXPECT_EQ(mouse.X(), 100);
  mouse.MoveTo(0, 0);
  EXPECT_EQ(mouse.X(), 10);
  mouse.SetScreen(640, 350);
  Call(mouse, 0);  // the whole screen again, the pointer in its centre
  EXPECT_EQ(mouse.X(), 320);
  EXPECT_EQ(mouse.Y(), 175);
  mouse.MoveTo(639, 349);
  EXPECT_EQ(mouse.Y(), 349);
}

TEST(MouseDevice, APressOverBeforeTheNextReadIsReportedOnce) {
  MouseDevice mouse(true);
  Call(mouse, 0);
  mouse.SetButton(0, true);
  mouse.SetButton(0, false);
  EXPECT_EQ(Call(mouse, 3).bx, 1);
  EXPECT_EQ(Call(mouse, 3).bx, 0);
  mouse.SetButton(1, true);
  // Unlike function 3, Peek does not use up the remembered press, so the read after the release
  // still reports button 1 as bit value 2.
  Regs peeked;
  mouse.Peek(peeked);
  mouse.SetButton(1, false);
  EXPECT_EQ(peeked.bx, 2);
  EXPECT_EQ(Call(mouse, 3).bx, 2) << "a peek leaves the press to be reported";
}

TEST(KeyBuffer, ExtendedKeysReadAsZeroAndTheirScanCode) {
  KeyBuffer keys;
  keys.PushChar('a');
  keys.PushExtended(0x3B);
  EXPECT_EQ(keys.Pop(), 'a');
  EXPECT_EQ(keys.Pop(), 0);
  EXPECT_EQ(keys.Pop(), 0x3B);
  EXPECT_TRUE(keys.Empty());
}

}  // namespace
}  // namespace velta::platform
