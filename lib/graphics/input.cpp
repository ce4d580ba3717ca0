#include "lib/graphics/input.h"

#include <memory>

#include "lib/graphics/paint.h"
#include "platform/host.h"

namespace velta {

using platform::Regs;
using platform::TheHost;

namespace {

// A node of the key queue; each costs its size on the heap.
struct KeyNode {
  KeyRecord key;
  std::unique_ptr<KeyNode> next;
};
constexpr std::size_t kKeyNodeSize = 8;

struct KeyboardState {
  std::unique_ptr<KeyNode> head;
  KeyNode* tail = nullptr;
  bool playback = false;
};

struct MouseState {
  bool driverInstalled = false;
  bool present = false;
  bool shown = false;
  Int16 xmax = 639;
  Int16 ymax = 349;
  MouseReading snapshot{0, -9999, -9999};
  // A press seen by a read of the position that MouseButtonDown has not
  // reported yet; and whether its last answer was "down".
  bool pressUnreported = false;
  bool lastAnswerDown = false;
};

KeyboardState keyboard;
MouseState mouse;

// The temporary video handler used while the mouse driver is reset on a
// Hercules screen: it reports graphics mode 6 so that the driver treats the
// screen as 640 × 200. Its code starts with CMP AH,0Fh.
constexpr Byte kTemporaryVideoHandler[] = {0x80, 0xFC, 0x0F, 0x75, 0x06, 0xB8, 0x06, 0x50,
                                           0x32, 0xFF, 0xCF, 0xCD, 0x60, 0xCF};
constexpr Byte kExpectedFirstInstruction = 0x80;

void MouseNotInstalled() {
  auto& host = TheHost();
  SetFullScreen();
  TextMode();
  host.StdWriteLine();
  host.StdWriteLine("Mouse driver NOT installed");
  host.ConsoleReadLine();
  platform::HaltFatal(0);
}

// A call of the mouse driver; without a driver it is fatal.
Regs MouseDriver(Word function, Word cx = 0, Word dx = 0) {
  if (!mouse.driverInstalled) MouseNotInstalled();
  Regs r;
  r.ax = function;
  r.cx = cx;
  r.dx = dx;
  TheHost().MouseCall(r);
  return r;
}

void MouseExitProcedure() {
  if (!mouse.driverInstalled) return;
  MouseDriver(2);
  MouseDriver(0);
}

void ResetThroughTemporaryVideoHandler() {
  auto& host = TheHost();
  if (kTemporaryVideoHandler[0] != kExpectedFirstInstruction) {
    host.StdWriteLine("Felaktiga kompileringsdirektiv i KVMouse", CodePage::Cp437);
    host.ConsoleReadLine();
    platform::HaltFatal(0);
  }
  // The interrupt vectors 10h and 60h are swapped around the reset; the
  // modelled mouse device does not ask the video BIOS for the mode, so only
  // the reset itself remains to be done here.
  Regs r = MouseDriver(0);
  mouse.driverInstalled = r.ax == 0xFFFF;
}

}  // namespace

void InitKeyboard() { keyboard = KeyboardState{}; }

bool KeyWaiting() {
  if (keyboard.playback) return keyboard.head != nullptr;
  return TheHost().KeyPressed();
}

KeyRecord ReadKeyRecord() {
  if (keyboard.playback && keyboard.head) {
    KeyRecord key = keyboard.head->key;
    keyboard.head = std::move(keyboard.head->next);
    TheHost().heap.Release(kKeyNodeSize);
    if (!keyboard.head) {
      keyboard.tail = nullptr;
      keyboard.playback = false;
    }
    return key;
  }
  auto& host = TheHost();
  Byte ch = host.ReadKey();
  if (ch != 0) return {1, ch};
  return {0, host.ReadKey()};
}

void FlushKeys() {
  while (KeyWaiting()) ReadKeyRecord();
}

void QueueKey(KeyRecord key) {
  TheHost().heap.Allocate(kKeyNodeSize);
  auto node = std::make_unique<KeyNode>();
  node->key = key;
  KeyNode* raw = node.get();
  if (keyboard.tail) keyboard.tail->next = std::move(node);
  else keyboard.head = std::move(node);
  keyboard.tail = raw;
}

void StartPlayback() { keyboard.playback = true; }
void StopPlayback() { keyboard.playback = false; }

void InitMouseDriver() {
  auto& host = TheHost();
  mouse = MouseState{};
  mouse.driverInstalled = host.mouse.VectorFirstByte() != 0xCF;
  if (!mouse.driverInstalled) return;
  host.exit.Install(MouseExitProcedure);
  ResetMouseDriver();
}

void ResetMouseDriver() {
  if (ScreenType() == ScreenKind::Hercules) {
    ResetThroughTemporaryVideoHandler();
  } else {
    Regs r = MouseDriver(0);
    mouse.driverInstalled = r.ax == 0xFFFF;
  }
  if (!mouse.driverInstalled) return;
  mouse.xmax = static_cast<Int16>(ScreenWidth() - 1);
  mouse.ymax = static_cast<Int16>(ScreenHeight() - 1);
  MouseDriver(7, 0, static_cast<Word>(mouse.xmax));
  MouseDriver(8, 0, static_cast<Word>(mouse.ymax));
}

void InitMousePointer() {
  mouse.present = mouse.driverInstalled;
  mouse.shown = false;
  ClearMouseSnapshot();
}

bool MouseDriverInstalled() { return mouse.driverInstalled; }
bool MousePresent() { return mouse.present; }
bool PointerShown() { return mouse.shown; }

void ShowPointer() {
  if (!mouse.present || mouse.shown) return;
  MouseDriver(1);
  mouse.shown = true;
}

void HidePointer() {
  if (!mouse.present || !mouse.shown) return;
  MouseDriver(2);
  mouse.shown = false;
}

bool HidePointerForDrawing() {
  const bool shown = mouse.shown;
  HidePointer();
  return shown;
}

void ShowPointerAfterDrawing(bool wasShown) {
  if (wasShown) ShowPointer();
}

MouseReading ReadMouse() {
  Regs r = MouseDriver(3);
  if (r.bx != 0 && !mouse.lastAnswerDown) mouse.pressUnreported = true;
  return {r.bx, static_cast<Int16>(r.cx), static_cast<Int16>(mouse.ymax - static_cast<Int16>(r.dx))};
}

bool ReadPointerInWindow(Int16& x, Int16& y) {
  if (!mouse.present) return false;
  MouseReading m = ReadMouse();
  x = static_cast<Int16>(m.x - WindX());
  y = static_cast<Int16>(m.y - WindY());
  return true;
}

bool MouseInWindowRect(Int16 x1, Int16 y1, Int16 x2, Int16 y2) {
  Int16 x = 0, y = 0;
  return ReadPointerInWindow(x, y) && x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

bool MouseInScreenRect(Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  if (!mouse.present) return false;
  MouseReading m = ReadMouse();
  return x1 <= m.x && m.x <= x2 && y1 <= m.y && m.y <= y2;
}

Int16 MouseWindowY() {
  if (!mouse.present) return -9999;
  return static_cast<Int16>(ReadMouse().y - WindY());
}

// Down while a button is held, and once for a press that was over before
// this was asked (seen by an earlier read of the position, or by the driver
// between two reads), so that a loop sees every click whatever it reads
// first.
bool MouseButtonDown() {
  if (!mouse.present) return false;
  const bool down = ReadMouse().buttons != 0 || mouse.pressUnreported;
  mouse.pressUnreported = false;
  mouse.lastAnswerDown = down;
  return down;
}

void WaitForButtonRelease() {
  while (MouseButtonDown()) {
  }
}

bool PointerAway() { return mouse.present && TheHost().mouse.Away(); }

void SnapshotMouse() {
  if (!mouse.present) return;
  MouseReading m = ReadMouse();
  mouse.snapshot = {m.buttons, static_cast<Int16>(m.x - WindX()), static_cast<Int16>(m.y - WindY())};
}

bool MouseChanged() {
  if (!mouse.present) return false;
  MouseReading m = ReadMouse();
  Int16 x = static_cast<Int16>(m.x - WindX());
  Int16 y = static_cast<Int16>(m.y - WindY());
  return m.buttons != mouse.snapshot.buttons || x != mouse.snapshot.x || y != mouse.snapshot.y;
}

void ClearMouseSnapshot() { mouse.snapshot = {0, -9999, -9999}; }

}  // namespace velta
