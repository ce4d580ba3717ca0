/*
 * Draws the screens shown before the first menu and after the last one, from text lines and an
 * emblem picture. Alignment and font are settings shared with the rest of the program, so they are
 * set just before drawing and put back afterwards. A font or picture that does not load only
 * leaves the screen plainer.
 */
#include "game/screens.h"

#include "lib/data/texts.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;

namespace {

// ShowClosingScreen writes the same version from literals of its own, so a new number has to go
// into both.
constexpr std::string_view kVersion = "Веpсия  1.41"_cp866;
constexpr Word kClosingTimeLimitMs = 9000;

// The emblem, centred at (x, y) of its bottom edge, on the 640×350 screen
// only; a missing file leaves it out.
void PutEmblem(Int16 x, Int16 y) {
  if (ScreenType() != ScreenKind::Ega) return;
  WithPaintErrorsOff([&] {
    Handle emblem = 0;
    // Starts as a failure, so that only a load that reports 0 leads to drawing.
    Int16 result = 1;
    LoadPicture(emblem, "VyrTrad.Ega", result);
    if (result == 0) {
      SetPictureAlign(Align::Centre, Align::Bottom);
      PutPictureAligned(emblem, x, y);
      DefaultPictureAlign();
      DisposePicture(emblem);
    }
  });
}

// Waits until a key (read and dropped), a click (until the button is up)
// or the end of `limitMs`.
void WaitKeyClickOrTime(Word limitMs) {
  auto& host = platform::TheHost();
  const std::uint64_t deadline = host.Deadline(limitMs);
  host.WakeBy(deadline);
  while (host.Now() < deadline) {
    if (KeyWaiting()) {
      ReadKeyRecord();
      return;
    }
    if (MouseButtonDown()) {
      // The time limit does not apply here: a button held past the deadline keeps the screen up
      // until it is released.
      WaitForButtonRelease();
      return;
    }
  }
}

bool OpenTitleWindow() {
  const Int16 w = static_cast<Int16>(50 * CharWidth('M'));
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  ShadowOn();
  if (ScreenType() != ScreenKind::Cga) SetWindowColours(14, 1, -1, -1, 14, kSolidPattern);
  else SetWindowColours(-1, -1, -1, -1, -1, kSolidPattern);
  bool ok = false;
  OpenWindow("", ScreenX(0), ScreenY(125), w, static_cast<Int16>(12 * CharHeight()), ok);
  ResetWindowAnchor();
  ResetWindowColours();
  return ok;
}

void WriteProductName(driver::Handle textFont) {
  WithPaintErrorsOff([&] {
    Handle large = 0;
    Int16 result = 1;
    LoadFont(large, "VyrStor.FON", result);
    if (result == 0) SelectFont(large);
    const Word r = PaintResult();
    SetTextHAlign(Align::Centre);
    MoveTo(WindowX(0), WindowY(100));
    WriteAligned("VELTA");
    // The text font is selected again before the large one is disposed of, so that the font in use
    // is not a released one.
    SelectFont(textFont);
    if (r == 0) DisposeFont(large);
  });
}

}  // namespace

void ShowTitleScreen(driver::Handle textFont) {
  SetColorIndex(LogicalColour(7));
  SetTextHAlign(Align::Right);
  MoveTo(ScreenX(500), static_cast<Int16>(TextRowY(1) + CharBase()));
  WriteAligned(kVersion);
  SetTextHAlign(Align::Centre);
  MoveTo(ScreenX(0), TextRowY(24));
  WriteAligned(texts::kPressEnter);
  // When the window does not open there is no wait: the screen is cleared at once.
  if (OpenTitleWindow()) {
    WriteProductName(textFont);
    MoveTo(WindowX(0), WindowY(-100));
    WriteAligned("Познавательная игpа о стpанах миpа"_cp866);
    PutEmblem(WindowX(0), static_cast<Int16>(CharHeight() + 2));
    DefaultTextHAlign();
    WaitKeyOrClick();
    CloseWindow();
  } else {
    DefaultTextHAlign();
  }
  SetColorIndex(ScreenColor());
  ClearViewPort();
}

void ShowClosingScreen() {
  auto& host = platform::TheHost();
  DeselectWindow();
  ClearScreen();
  UseTransparentText();
  SetTextHAlign(Align::Centre);
  BeforeClosingScreen(0);
  SetColorIndex(LogicalColour(14));
  MoveTo(ScreenX(0), TextRowY(5));
  WriteAligned("V E L T A");
  SetColorIndex(LogicalColour(3));
  // The version is written at the cursor: 8 characters and then 4, starting in column 69, fill
  // columns 69 to 80, the end of an 80-column line.
  GotoXY(69, 1);
  host.StdWrite("Веpсия  "_cp866);
  host.StdWrite("1.41");
  PutEmblem(ScreenX(0), 30);
  GotoXY(69, 1);
  UseTransparentText();
  DefaultTextHAlign();
  WaitKeyClickOrTime(kClosingTimeLimitMs);
  FlushKeys();
}

}  // namespace velta
