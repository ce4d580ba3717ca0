#include "lib/data/factpicture.h"

#include <string>

#include "lib/data/messages.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "platform/codepage.h"
#include "platform/dos.h"

namespace velta {

using namespace velta::literals;

namespace {

// One list of rows of a picture, dropping row 0 and then about one row in
// every `step`: the rows kept are copied down to rows 0, 1, …. Returns how
// many were kept.
Int16 KeepRows(Int16 last, Int16 right, double step) {
  Int16 kept = 0;
  double next = 0.0;
  for (Int16 y = 0; y <= last; ++y) {
    if (y < next) {
      CopyBlock(0, right, y, y, 0, kept);
      ++kept;
    } else {
      next += step;
    }
  }
  return kept;
}

// The rows 0 … rows − 1 of the drawing surface as the new picture, when
// there is any; otherwise the picture stays as it was.
void TakeRows(Handle& picture, Int16 right, Int16 rows) {
  if (rows <= 0) return;
  Handle taken = 0;
  bool ok = false;
  WithPaintErrorsOff([&] { GetPicture(taken, 0, right, 0, static_cast<Int16>(rows - 1), ok); });
  if (!ok) return;
  DisposePicture(picture);
  picture = taken;
}

}  // namespace

void ShowFactPicture(FactPicture& picture, WindowRecord& window, std::string_view name) {
  const std::string file = std::string(name) + ".PCX";
  if (!picture.loaded) {
    Int16 result = 1;
    WithPaintErrorsOff([&] {
      // A picture name from a facts file names a file of the current
      // directory only when it is a plain base name.
      if (platform::IsPlainBaseName(name)) LoadPicture(picture.handle, file, result);
      if (result != 0 && (PaintResult() != 0 || !platform::IsPlainBaseName(name)))
        ShowWarning(std::string("Не найден "_cp866) + file);
    });
    picture.loaded = result == 0;
    if (picture.loaded && ScreenType() == ScreenKind::Cga) SqueezeForCGA(picture.handle);
  }
  if (!picture.loaded) return;
  ShowWindow(window);
  const Byte mode = GetPaintMode();
  SetColorMask(MaxColor());
  SetColorIndex(LogicalColour(15));
  SetPaintMode(PaintMode::Replace);
  SetPictureAlign(Align::Right, Align::Bottom);
  PutPictureAligned(picture.handle, WindowX(500), WindowY(-500));
  DefaultPictureAlign();
  SetPaintMode(mode);
}

void DisposeFactPicture(FactPicture& picture) {
  if (!picture.loaded) return;
  DisposePicture(picture.handle);
  picture.loaded = false;
}

void SqueezeForCGA(Handle& picture) {
  WindowRecord* remembered = CurrentWindow();
  DeselectWindow();
  SetColorIndex(LogicalColour(15));
  const Int16 h = ScreenHeight();
  const double step = 1.0 / (1.0 - h / 350.0);
  Handle surface = 0;
  bool ok = false;
  WithPaintErrorsOff([&] { NewScreen(surface, ok); });
  if (ok) {
    SetScreen(surface);
    PutPicture(picture, 0, 0);
    const Int16 right = static_cast<Int16>(PictureWidth(picture) - 1);
    const Int16 top = static_cast<Int16>(PictureHeight(picture) - 1);
    if (h - 1 >= top) {
      TakeRows(picture, right, KeepRows(top, right, step));
    } else {
      const Int16 first = KeepRows(static_cast<Int16>(h - 1), right, step);
      Handle lower = 0;
      bool kept = false;
      WithPaintErrorsOff([&] {
        if (first > 0) GetPicture(lower, 0, right, 0, static_cast<Int16>(first - 1), kept);
      });
      PutPicture(picture, 0, static_cast<Int16>(-h));
      const Int16 second = KeepRows(static_cast<Int16>(top - h), right, step);
      if (second > 0) CopyBlock(0, right, 0, static_cast<Int16>(second - 1), 0, first);
      if (kept) {
        PutPicture(lower, 0, 0);
        DisposePicture(lower);
      }
      TakeRows(picture, right, static_cast<Int16>(first + second));
    }
    ResetScreen();
    DisposeScreen(surface);
  }
  if (remembered) ShowWindow(*remembered);
}

}  // namespace velta
