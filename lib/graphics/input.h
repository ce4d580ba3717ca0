// Keyboard and mouse: two-byte key records with a queue in front of the
// keyboard, and the mouse driver (INT 33h) in the graphics layer's
// coordinates (origin lower left, y upward), for the whole screen or the
// current window. The mouse is optional.
#pragma once
#include "platform/types.h"

namespace velta {

struct KeyRecord {
  Byte kind = 0;  // 1 an ordinary character, 0 an extended key
  Byte code = 0;  // the character, or the extended key's scan code
  friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
};

inline constexpr KeyRecord KeyNone{0, 0};
inline constexpr KeyRecord KeyEsc{1, 0x1B};
inline constexpr KeyRecord KeyEnter{1, 0x0D};
inline constexpr KeyRecord KeyF1{0, 0x3B}, KeyF2{0, 0x3C}, KeyF3{0, 0x3D}, KeyF4{0, 0x3E},
    KeyF5{0, 0x3F}, KeyF6{0, 0x40}, KeyF7{0, 0x41}, KeyF8{0, 0x42}, KeyF9{0, 0x43}, KeyF10{0, 0x44};
inline constexpr KeyRecord KeyShiftF1{0, 0x54}, KeyShiftF2{0, 0x55}, KeyShiftF3{0, 0x56},
    KeyShiftF4{0, 0x57}, KeyShiftF5{0, 0x58}, KeyShiftF6{0, 0x59}, KeyShiftF7{0, 0x5A},
    KeyShiftF8{0, 0x5B}, KeyShiftF9{0, 0x5C}, KeyShiftF10{0, 0x5D};
inline constexpr KeyRecord KeyAltF1{0, 0x68}, KeyAltF2{0, 0x69}, KeyAltF3{0, 0x6A},
    KeyAltF4{0, 0x6B}, KeyAltF5{0, 0x6C}, KeyAltF6{0, 0x6D}, KeyAltF7{0, 0x6E}, KeyAltF8{0, 0x6F},
    KeyAltF9{0, 0x70}, KeyAltF10{0, 0x71};
inline constexpr KeyRecord KeyUp{0, 0x48}, KeyDown{0, 0x50}, KeyLeft{0, 0x4B}, KeyRight{0, 0x4D};
inline constexpr KeyRecord KeyPgUp{0, 0x49}, KeyPgDn{0, 0x51};
inline constexpr KeyRecord KeyTab{1, 0x09}, KeyShiftTab{0, 0x0F};
inline constexpr KeyRecord KeyIns{0, 0x52}, KeyDel{0, 0x53}, KeyHome{0, 0x47}, KeyEnd{0, 0x4F};
inline constexpr KeyRecord KeyBackspace{1, 0x08}, KeySpace{1, 0x20};

// Start-up of the keyboard: empty queue, playback off.
void InitKeyboard();
bool KeyWaiting();
KeyRecord ReadKeyRecord();
void FlushKeys();
void QueueKey(KeyRecord key);
void StartPlayback();
void StopPlayback();

// Start-up of the mouse driver: the installed test, the exit procedure that
// hides the pointer and resets the driver, and the reset.
void InitMouseDriver();
// Resets the driver (on a Hercules screen through the temporary video
// handler) and sets the pointer ranges to the screen.
void ResetMouseDriver();
// Start-up of the pointer module.
void InitMousePointer();

bool MouseDriverInstalled();
bool MousePresent();
bool PointerShown();

void ShowPointer();
void HidePointer();
// The bracket of every drawing: hides the pointer and tells whether it was
// shown; ShowPointerAfterDrawing shows it again only then.
bool HidePointerForDrawing();
void ShowPointerAfterDrawing(bool wasShown);
bool MouseInWindowRect(Int16 x1, Int16 y1, Int16 x2, Int16 y2);
// The pointer in coordinates of the current window, from one reading of
// the mouse, so that a loop over many boxes tests them all against the same
// position; false (and x, y untouched) without a mouse.
bool ReadPointerInWindow(Int16& x, Int16& y);
// In screen coordinates, the rectangle in x1, x2, y1, y2 order.
bool MouseInScreenRect(Int16 x1, Int16 x2, Int16 y1, Int16 y2);
Int16 MouseWindowY();
bool MouseButtonDown();
// Waits until no mouse button is down (at once without a mouse).
void WaitForButtonRelease();
// The user's pointer has left the program's window: the driver's pointer,
// kept on the screen's edge, points at nothing. False without a mouse.
bool PointerAway();
void SnapshotMouse();
bool MouseChanged();
void ClearMouseSnapshot();

// The pointer's position and buttons, read from the driver: screen
// coordinates (origin lower left).
struct MouseReading {
  Word buttons = 0;
  Int16 x = 0;
  Int16 y = 0;
};
MouseReading ReadMouse();

}  // namespace velta
