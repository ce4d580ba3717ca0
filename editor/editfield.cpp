#include "editor/editfield.h"

#include "lib/graphics/paint.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/windows/frames.h"
#include "lib/windows/stack.h"

namespace velta {

EditKey EditField(std::string& text, Int16 x, Int16 y, Int16 maxLength, Word markColour, Word textColour) {
  SetPaintMode(3);
  SetColorIndex(markColour);
  MoveTo(x, y);
  WriteString(text);
  KeySet everyKey;
  everyKey.fill(0xFF);
  EditKey key{};
  SetColorIndex(textColour);
  MoveTo(x, y);
  EditRead(text, everyKey, maxLength, key);
  SetPaintMode(0);
  return key;
}

Word ItemTextColour() {
  const Word back = GetBackground();
  if (ItemColor() != back) return ItemColor();
  const WindowRecord* w = CurrentWindow();
  return w != nullptr ? w->textColour : LogicalColour(0);
}

Margins WidenDrawingArea(Int16 left, Int16 right, Int16 top) {
  const WindowVar& wv = *CurrentWindowVar();
  const Margins before{wv.leftMargin, wv.rightMargin, wv.bottomMargin, wv.topMargin};
  // Never past the window's outer edge.
  auto out = [](Int16 margin, Int16 by) { return static_cast<Int16>(margin > by ? margin - by : 0); };
  bool ok = false;
  AdjustFrame(out(before.left, left), out(before.right, right), before.bottom, out(before.top, top), ok);
  return before;
}

void RestoreDrawingArea(const Margins& margins) {
  bool ok = false;
  AdjustFrame(margins.left, margins.right, margins.bottom, margins.top, ok);
}

}  // namespace velta
