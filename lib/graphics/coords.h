// Resolution-independent layout: virtual coordinates −500 … 500 across the
// screen or the current window, text rows 1 … 25 from the top, aligned text
// and pictures, font selection with fallback, the colour roles of the user
// interface, shaded and inverted boxes, and waiting for a key or a click.
#pragma once
#include <string_view>

#include "driver/driver.h"
#include "platform/types.h"

namespace velta {

// Start-up: colour roles, screen extent, the command key set, opaque text,
// default alignments, no default font.
void InitCoordinates();

// Pixel extent of the screen.
Int16 XMin();
Int16 XMax();
Int16 YMin();
Int16 YMax();

Int16 ScreenX(Int16 v);
Int16 ScreenY(Int16 v);
Int16 WindowX(Int16 v);
Int16 WindowY(Int16 v);
// Pixel y of the bottom of text row 1 … 25.
Int16 TextRowY(Int16 row);
Int16 TextWidth(std::string_view text);

// Alignment codes: where the position stands on an aligned text or picture.
// Text takes every code: horizontally Left, Centre, Right, SignHangs (a
// leading minus sign hangs left of the position) and DecimalPoint (the
// first '.' at the position); vertically Baseline, Bottom, Centre and Top
// of the character cell. Pictures take Left, Centre, Right and Bottom,
// Centre, Top. Titles of windows take Left, Centre and Right.
struct Align {
  enum : Byte {
    Left = 0,
    Centre = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Baseline = 5,
    SignHangs = 6,
    DecimalPoint = 7,
  };
};

void SetTextHAlign(Byte h);
void SetTextVAlign(Byte v);
void SetTextAlign(Byte h, Byte v);
void DefaultTextHAlign();
void DefaultTextAlign();
Byte TextVAlign();
void WriteAligned(std::string_view text);

void SetPictureAlign(Byte h, Byte v);
void DefaultPictureAlign();
void PutPictureAligned(driver::Handle& picture, Int16 x, Int16 y);

void SelectFont(driver::Handle font);
void SetDefaultFont(driver::Handle font);

// The colour roles.
Word ScreenColor();
Word ItemColor();
Word BarColor();
Word BarTextColor();
Word ScrollFrameColor();
Word ScrollTrackColor();
Word ScrollThumbColor();
Word ScrollButtonColor();
Word ScrollArrowColor();
Word ScrollDragColor();

// Opaque or transparent text output (the driver's OpaqueText and
// TransparentText), with a record of which is in force.
void UseOpaqueText();
void UseTransparentText();
bool TextIsOpaque();

// The program's command keys: Esc, Enter, F10, Up, Down, PgUp, PgDn.
const driver::KeySet& CommandKeySet();

void ShadeBox(Int16 x1, Int16 x2, Int16 y1, Int16 y2);
void InvertBox(Int16 x1, Int16 x2, Int16 y1, Int16 y2);
void WaitKeyOrClick();

// Rounds halfway cases away from zero, as the run-time library's Round.
Int16 RoundAway(double value);

}  // namespace velta
