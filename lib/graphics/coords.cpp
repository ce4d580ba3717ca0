/*
 * Maps virtual coordinates to pixels and keeps the drawing state built on them: text and picture
 * alignment, default font, colour roles and command keys. Alignment setters only store a value,
 * which WriteAligned and PutPictureAligned apply when they draw. InitCoordinates takes its roles
 * and extents from the logical colours and screen type, so the adapter must be set up before it.
 * The box operations save and restore colour, paint mode and pointer around their drawing.
 */
#include "lib/graphics/coords.h"

#include <cmath>

#include "lib/graphics/adapter.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "platform/host.h"

namespace velta {

namespace {

// ChooseRoles fills these by position, so a field added or moved here must be matched in both of
// its lists.
struct Roles {
  Word screen, item, bar, barText, scrollFrame, scrollTrack, scrollThumb, scrollButton,
      scrollArrow, scrollDrag;
};

struct CoordState {
  Int16 xmin = 0, xmax = 639, ymin = 0, ymax = 349;
  Byte hAlign = Align::Left, vAlign = Align::Baseline, hDefault = Align::Left, vDefault = Align::Baseline;
  Byte picH = Align::Left, picV = Align::Bottom, picHDefault = Align::Left, picVDefault = Align::Bottom;
  driver::Handle defaultFont = 0;
  bool defaultFontSet = false;
  bool opaqueText = true;
  Roles roles{};
  driver::KeySet commandKeys{};
};

CoordState coords;

driver::KeySet MakeKeySet(std::initializer_list<Byte> codes) {
  driver::KeySet set{};
  // One bit per code: 0x1B is 27, so it sets bit 3 of byte 3.
  for (Byte c : codes) set[c / 8] |= static_cast<Byte>(1u << (c % 8));
  return set;
}

// On a two-colour screen the text of a plain item is light (c(15)) on the
// dark window background, so that it can be read there and the marker, an
// inversion, shows it dark on a light bar.
Roles ChooseRoles() {
  auto c = LogicalColour;
  if (MaxColor() >= 15)
    return {c(1), c(15), c(12), c(15), c(9), c(3), c(14), c(2), c(14), c(12)};
  return {c(0), c(15), c(0), c(15), c(15), c(15), c(0), c(0), c(15), c(15)};
}

// The maxima are the last pixel, not the size: 639 for a width of 640.
void SetExtent(Word type) {
  coords.xmin = 0;
  coords.ymin = 0;
  switch (type) {
    case ScreenKind::Cga: coords.xmax = 639; coords.ymax = 199; break;
    case ScreenKind::TwoColour400: case ScreenKind::TwoColour400B: coords.xmax = 639; coords.ymax = 399; break;
    case ScreenKind::Hercules: coords.xmax = 719; coords.ymax = 347; break;
    case ScreenKind::Vga: case ScreenKind::SixteenColour: coords.xmax = 639; coords.ymax = 479; break;
    default: coords.xmax = 639; coords.ymax = 349; break;
  }
}

// Maps −500 … 500 to 0 … extent without clamping, so values outside that range land off the screen
// or window. With an extent of 639, −250 gives 159.75 and so 160.
Int16 Scale(Int16 v, int extent) {
  double d = static_cast<double>(static_cast<int>(v) + 500);
  return RoundAway(d / 1000.0 * extent);
}

// The frame of the box operations: the pointer hidden if shown, colour and
// paint mode saved; undone by EndBox. (Explicit calls, not destructors: a
// fatal graphics error unwinds through here and must not draw again.)
struct BoxFrame {
  bool pointerWasShown;
  Word colour;
  Byte mode;
};

BoxFrame BeginBox() {
  BoxFrame f{HidePointerForDrawing(), 0, 0};
  f.colour = GetColorIndex();
  f.mode = GetPaintMode();
  return f;
}

void EndBox(const BoxFrame& f) {
  SetColorIndex(f.colour);
  SetPaintMode(f.mode);
  ShowPointerAfterDrawing(f.pointerWasShown);
}

// Tries the font, then the default font, then the system font, with paint errors off so that a
// failed attempt does not reach the error procedure. The default is not tried twice when it was
// the font asked for.
void SelectOrFallBack(driver::Handle font) {
  WithPaintErrorsOff([font] {
    driver::Handle f = font;
    SetFont(f);
    bool failed = PaintResult() != 0;
    if (failed && font != coords.defaultFont) {
      driver::Handle d = coords.defaultFont;
      SetFont(d);
      failed = PaintResult() != 0;
    }
    if (failed) SetSystemFont();
  });
}

}  // namespace

// Halves go away from zero: 174.5 becomes 175 and −0.5 becomes −1.
Int16 RoundAway(double value) { return static_cast<Int16>(std::round(value)); }

void InitCoordinates() {
  coords = CoordState{};
  coords.roles = ChooseRoles();
  SetExtent(ScreenType());
  coords.commandKeys = MakeKeySet({0x1B, 0x0D, 0x44, 0x48, 0x50, 0x49, 0x51});
  SetKeySet(coords.commandKeys);
  UseOpaqueText();
}

// Driver and flag change together; calling OpaqueText or TransparentText directly would leave
// TextIsOpaque with the old answer.
void UseOpaqueText() {
  OpaqueText();
  coords.opaqueText = true;
}

void UseTransparentText() {
  TransparentText();
  coords.opaqueText = false;
}

bool TextIsOpaque() { return coords.opaqueText; }

Int16 XMin() { return coords.xmin; }
Int16 XMax() { return coords.xmax; }
Int16 YMin() { return coords.ymin; }
Int16 YMax() { return coords.ymax; }

Int16 ScreenX(Int16 v) { return Scale(v, coords.xmax); }
Int16 ScreenY(Int16 v) { return Scale(v, coords.ymax); }
// WindWidth is a size, so 1 is taken off to make 500 the last pixel column.
Int16 WindowX(Int16 v) { return Scale(v, WindWidth() - 1); }
Int16 WindowY(Int16 v) { return Scale(v, WindHeight() - 1); }

// Row 1 is the top one, since y grows upwards. The row height is a whole number: 350 lines give
// 14, so row 1 is at 336 and row 25 at 0; 480 lines give 19, so row 1 is at 456.
Int16 TextRowY(Int16 row) {
  return static_cast<Int16>(static_cast<Int16>((coords.ymax + 1) / 25) * (25 - row));
}

Int16 TextWidth(std::string_view text) {
  Word sum = 0;
  for (char c : text) sum = static_cast<Word>(sum + CharWidth(static_cast<Byte>(c)));
  return static_cast<Int16>(sum);
}

void SetTextHAlign(Byte h) { coords.hAlign = h; }
void SetTextVAlign(Byte v) { coords.vAlign = v; }
void SetTextAlign(Byte h, Byte v) {
  coords.hAlign = h;
  coords.vAlign = v;
}
void DefaultTextHAlign() { coords.hAlign = coords.hDefault; }
void DefaultTextAlign() {
  coords.hAlign = coords.hDefault;
  coords.vAlign = coords.vDefault;
}
Byte TextVAlign() { return coords.vAlign; }

// Treats the current position as the anchor, moves it by the stored alignment and writes there.
// The horizontal shift is measured in the current font, so select the font first.
void WriteAligned(std::string_view text) {
  Int16 x = GetX();
  Int16 y = GetY();
  switch (coords.hAlign) {
    case Align::Centre: x = static_cast<Int16>(x - TextWidth(text) / 2); break;
    case Align::Right: x = static_cast<Int16>(x - TextWidth(text)); break;
    // Only the minus sign moves left, so the digits of "-12" and "12" start at the same x.
    case Align::SignHangs:
      if (!text.empty() && text[0] == '-') x = static_cast<Int16>(x - CharWidth('-'));
      break;
    // Puts the point itself at x: "12.5" at x = 100 with characters 8 wide starts at 84. Text
    // without a point, or starting with one, begins at x.
    case Align::DecimalPoint: {
      auto dot = text.find('.');
      if (dot != std::string_view::npos && dot > 0) x = static_cast<Int16>(x - TextWidth(text.substr(0, dot)));
      break;
    }
    default: break;
  }
  // MoveTo takes the baseline, so the other alignments are converted to it. With CharHeight 14 and
  // CharBase 3, Top lowers y by 10 and Bottom raises it by 3.
  switch (coords.vAlign) {
    case Align::Top: y = static_cast<Int16>(y + CharBase() - CharHeight() + 1); break;
    case Align::Centre: y = static_cast<Int16>(y + CharBase() - CharHeight() / 2); break;
    case Align::Bottom: y = static_cast<Int16>(y + CharBase()); break;
    default: break;
  }
  MoveTo(x, y);
  WithPaintErrorsOff([text] {
    platform::TheHost().StdWrite(text);
    PaintResult();
  });
}

void SetPictureAlign(Byte h, Byte v) {
  coords.picH = h;
  coords.picV = v;
}
void DefaultPictureAlign() {
  coords.picH = coords.picHDefault;
  coords.picV = coords.picVDefault;
}

// PutPicture takes the lower left corner, so Left and Bottom need no shift. Right with a width of
// 100 and x = 300 starts at 200, making 299 the last column.
void PutPictureAligned(driver::Handle& picture, Int16 x, Int16 y) {
  if (coords.picH == Align::Centre) x = static_cast<Int16>(x - PictureWidth(picture) / 2);
  else if (coords.picH == Align::Right) x = static_cast<Int16>(x - PictureWidth(picture));
  if (coords.picV == Align::Centre) y = static_cast<Int16>(y - PictureHeight(picture) / 2);
  else if (coords.picV == Align::Top) y = static_cast<Int16>(y - PictureHeight(picture));
  PutPicture(picture, x, y);
}

void SelectFont(driver::Handle font) {
  // Until a default font is set, its handle is 0, and asking for font 0 means the system font.
  if (!coords.defaultFontSet && font == coords.defaultFont) {
    SetSystemFont();
    return;
  }
  SelectOrFallBack(font);
}

void SetDefaultFont(driver::Handle font) {
  coords.defaultFont = font;
  // Set before SelectFont, which would otherwise take the handle for the unset default and choose
  // the system font.
  coords.defaultFontSet = true;
  SelectFont(font);
}

Word ScreenColor() { return coords.roles.screen; }
Word ItemColor() { return coords.roles.item; }
Word BarColor() { return coords.roles.bar; }
Word BarTextColor() { return coords.roles.barText; }
Word ScrollFrameColor() { return coords.roles.scrollFrame; }
Word ScrollTrackColor() { return coords.roles.scrollTrack; }
Word ScrollThumbColor() { return coords.roles.scrollThumb; }
Word ScrollButtonColor() { return coords.roles.scrollButton; }
Word ScrollArrowColor() { return coords.roles.scrollArrow; }
Word ScrollDragColor() { return coords.roles.scrollDrag; }

const driver::KeySet& CommandKeySet() { return coords.commandKeys; }

// Xor undoes itself: a second call with the same corners restores the box, as long as nothing was
// drawn there in between.
void InvertBox(Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  BoxFrame frame = BeginBox();
  SetColorIndex(LogicalColour(15));
  SetPaintMode(PaintMode::Xor);
  FillBlock(kSolidPattern, x1, x2, y1, y2);
  EndBox(frame);
}

void ShadeBox(Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  BoxFrame frame = BeginBox();
  bool twoColours = MaxColor() == 1;
  SetColorIndex(LogicalColour(15));
  // Or can only light pixels, so with two colours the box is inverted before and after, which
  // makes the pattern darken instead. A lit pixel under the pattern goes 1, 0, 1, 0; one beside it
  // goes 1, 0, 0, 1.
  if (twoColours) InvertBox(x1, x2, y1, y2);
  // Set after the first inversion; InvertBox uses Xor itself but puts back the colour and mode it
  // found.
  SetPaintMode(PaintMode::Or);
  FillBlock(kCheckerPattern, x1, x2, y1, y2);
  if (twoColours) InvertBox(x1, x2, y1, y2);
  EndBox(frame);
}

void WaitKeyOrClick() {
  while (!KeyWaiting() && !MouseButtonDown()) {
  }
  // The key is taken out of the queue, or the next reader would get it. A click is waited out
  // until release, so that the same press does not count again in the next menu or box.
  if (KeyWaiting()) {
    ReadKeyRecord();
    return;
  }
  WaitForButtonRelease();
}

}  // namespace velta
