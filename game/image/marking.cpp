#include "game/image/marking.h"

#include <algorithm>

#include "game/image/state.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "platform/host.h"

namespace velta {

namespace {

constexpr Word kBlinkMs = 200;
constexpr Int16 kSquareHalf = 2;  // the dot drawn without its picture: 5 × 5 pixels
constexpr Int16 kArrowOffset = 2;  // the arrow's lower-left corner, up and right of the point

bool InsideMap(Int16 x, Int16 y) { return x >= 0 && y >= 0 && x < WindWidth() && y < WindHeight(); }

// Saves what lies under a mark's box, as far as the box lies inside the map
// window (a mark beside the map's edge is drawn clipped there), and
// remembers where the saved part begins; nothing is saved when none of the
// box is inside.
void SaveUnder(SavedBox& save, Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  x1 = std::max<Int16>(x1, 0);
  y1 = std::max<Int16>(y1, 0);
  x2 = std::min<Int16>(x2, static_cast<Int16>(WindWidth() - 1));
  y2 = std::min<Int16>(y2, static_cast<Int16>(WindHeight() - 1));
  save.held = false;
  if (x1 > x2 || y1 > y2) return;
  bool ok = false;
  GetPicture(save.picture, x1, x2, y1, y2, ok);
  save.held = ok;
  save.x = x1;
  save.y = y1;
}

void PutBack(SavedBox& save) {
  if (!save.held) return;
  PutPicture(save.picture, save.x, save.y);
  DisposePicture(save.picture);
  save.held = false;
}

void MarkDot(const MapPoint& p) {
  ImageGameState& g = ImageGame();
  PointerPictures& pictures = Pointers();
  if (pictures.dotUsable) {
    SaveUnder(g.dotSave, p.x, static_cast<Int16>(p.x + PictureWidth(pictures.dot) - 1), p.y,
              static_cast<Int16>(p.y + PictureHeight(pictures.dot) - 1));
    PutPicture(pictures.dot, p.x, p.y);
    return;
  }
  const Int16 x1 = static_cast<Int16>(p.x - kSquareHalf), x2 = static_cast<Int16>(p.x + kSquareHalf);
  const Int16 y1 = static_cast<Int16>(p.y - kSquareHalf), y2 = static_cast<Int16>(p.y + kSquareHalf);
  SaveUnder(g.dotSave, x1, x2, y1, y2);
  for (Int16 k = x1; k <= x2; ++k) {
    MoveTo(k, y1);
    LineTo(k, y2);
  }
}

void MarkArrow(const MapPoint& p) {
  ImageGameState& g = ImageGame();
  PointerPictures& pictures = Pointers();
  const Int16 x = static_cast<Int16>(p.x + kArrowOffset), y = static_cast<Int16>(p.y + kArrowOffset);
  SaveUnder(g.arrowSave, x, static_cast<Int16>(x + PictureWidth(pictures.arrow) - 1), y,
            static_cast<Int16>(y + PictureHeight(pictures.arrow) - 1));
  PutPicture(pictures.arrow, x, y);
}

// The colour of the country before marking: at the first of its points that
// lies inside the map, which is its first point in a sound file.
Word ColourBeforeMarking(const MapCountry& country) {
  for (const MapPoint* p = &country.points; p; p = p->next.get())
    if (InsideMap(p->x, p->y)) return GetPixel(p->x, p->y);
  return ImageGame().borderColour;
}

// Marks are drawn over all planes in replace mode, whatever was set before.
void DrawPlainly() {
  SetColorMask(MaxColor());
  SetPaintMode(PaintMode::Replace);
}

}  // namespace

void FillCountry(Word n) {
  const ImageGameState& g = ImageGame();
  DrawPlainly();
  for (const MapPoint* p = &MapCountryAt(n).points; p; p = p->next.get()) {
    if (!InsideMap(p->x, p->y) || GetPixel(p->x, p->y) == g.borderColour) continue;
    FillArea(g.fillPattern, p->x, p->y, g.borderColour);
  }
}

void MarkCountry(int n, int phase) {
  if (n <= 0) return;
  ImageGameState& g = ImageGame();
  const MapCountry& country = MapCountryAt(static_cast<Word>(n));
  const MapPoint& first = country.points;
  const bool pointer = HidePointerForDrawing();
  DrawPlainly();
  if (phase == 0) g.savedColour = ColourBeforeMarking(country);
  SetColorIndex(g.highlightColour);
  if (phase == 0 && country.fillMark) FillCountry(static_cast<Word>(n));
  if (phase == 0 && country.dotMark) MarkDot(first);
  if (country.arrowMark && Pointers().arrowUsable) MarkArrow(first);
  ShowPointerAfterDrawing(pointer);
}

void UnmarkCountry(int n, int phase) {
  if (n <= 0) return;
  ImageGameState& g = ImageGame();
  const MapCountry& country = MapCountryAt(static_cast<Word>(n));
  const bool pointer = HidePointerForDrawing();
  DrawPlainly();
  if (ScreenType() != ScreenKind::Cga || phase == 1) {
    if (country.arrowMark && Pointers().arrowUsable) PutBack(g.arrowSave);
    if (phase == 0) {
      if (country.dotMark) PutBack(g.dotSave);
      SetColorIndex(g.savedColour);
      if (country.fillMark) FillCountry(static_cast<Word>(n));
    }
  } else {
    // A two-colour screen cannot tell a filled country's former colour from
    // its border's: the whole map is drawn anew. What the marks covered is
    // put back first, for any part of them beside the picture.
    PutBack(g.arrowSave);
    PutBack(g.dotSave);
    if (g.mapPictureHeld) PutPicture(g.mapPicture, g.map.layout.pictureX, g.map.layout.pictureY);
  }
  ShowPointerAfterDrawing(pointer);
}

void Pause(Word ms) {
  auto& host = platform::TheHost();
  const std::uint64_t deadline = host.Deadline(ms);
  // The polls below sleep no longer than the pause; the timed wait sleeps
  // until its end or the player's input.
  host.WakeBy(deadline);
  while (host.Now() < deadline && !KeyWaiting() && !MouseButtonDown()) host.IdleUntil(deadline);
}

void BlinkCountry(int n, BlinkEnd end) {
  if (end == BlinkEnd::AnswerAwaited) {
    ShowPointer();
    SnapshotMouse();
  }
  auto ended = [end] { return KeyWaiting() || (end == BlinkEnd::AnswerAwaited ? MouseChanged() : MouseButtonDown()); };
  do {
    // Each round leaves the arrow drawn as it found it: a scripted wait
    // passes the rounds that repeat at once.
    platform::TheHost().RoundBegins();
    UnmarkCountry(n, 1);
    Pause(kBlinkMs);
    MarkCountry(n, 1);
    Pause(kBlinkMs);
  } while (!ended());
  if (end == BlinkEnd::AnswerAwaited) HidePointer();
  else WaitKeyOrClick();
}

}  // namespace velta
