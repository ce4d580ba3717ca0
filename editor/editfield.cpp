#include "editor/editfield.h"

#include "editor/state.h"

#include "lib/graphics/paint.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/windows/frames.h"
#include "lib/windows/stack.h"

namespace velta {

EditKey EditField(std::string text, Int16 x, Int16 y, Int16 maxLength, Word bandColour, Word textColour,
                  const std::function<void(const std::string&)>& store) {
  const Word back = GetBackground();
  const WindowRecord* w = CurrentWindow();
  const driver::FillPattern pattern = w != nullptr ? w->pattern : driver::kSolidPattern;
  if (textColour == bandColour) textColour = static_cast<Word>(bandColour ^ MaxColor());
  // While it is edited the text stands on a band of its own colour.
  SetBackground(driver::kSolidPattern, bandColour);
  SetPaintMode(PaintMode::Replace);
  SetColorIndex(textColour);
  MoveTo(x, y);
  KeySet everyKey;
  everyKey.fill(0xFF);
  EditKey key{};
  // The driver edits `text` in place: what has been typed so far can be
  // stored while the edit waits (the window's close button saves it).
  Editor().storeFieldBeingEdited = [&] { store(text); };
  EditRead(text, everyKey, maxLength, key);
  Editor().storeFieldBeingEdited = nullptr;
  store(text);
  SetBackground(pattern, back);
  // The band goes, as far as the longest text the field can hold.
  const bool checking = SuspendPaintErrors();
  SetColorIndex(back);
  const Int16 bottom = static_cast<Int16>(y - CharBase());
  FillBlock(driver::kSolidPattern, x, static_cast<Int16>(x + maxLength * CharWidth('M') - 1), bottom,
            static_cast<Int16>(bottom + CharHeight() - 1));
  PaintResult();
  ResumePaintErrors(checking);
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
