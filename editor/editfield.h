// Editing one text field of the editing screen in place, and the drawing
// area of a window widened over its margins for a field that lies there.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "lib/windows/frames.h"
#include "platform/types.h"

namespace velta {

// The key that ended an edit: the character, then the scan code (the
// character is 0 for an extended key).
using EditKey = std::array<Byte, 2>;

inline bool IsEnter(const EditKey& k) { return k[0] == 0x0D; }
inline bool IsEsc(const EditKey& k) { return k[0] == 0x1B; }
inline bool IsExtended(const EditKey& k, Byte scan) { return k[0] == 0 && k[1] == scan; }
inline constexpr Byte kScanUp = 0x48;
inline constexpr Byte kScanDown = 0x50;
inline constexpr Byte kScanPgUp = 0x49;
inline constexpr Byte kScanPgDn = 0x51;

// Edits `text` (at most maxLength characters) at (x, y) of the current
// window, every key but the editing keys ending it. While it is edited the
// text is drawn in `textColour` on a band of `bandColour` (the other colour
// when the two are the same); afterwards the field's place, as wide as
// maxLength characters, is cleared to the window's background for the
// caller to draw the value again. What was typed goes to `store`, which
// may also be called while the edit waits. Returns the key that ended the
// edit.
EditKey EditField(std::string text, Int16 x, Int16 y, Int16 maxLength, Word bandColour, Word textColour,
                  const std::function<void(const std::string&)>& store);

// The colour of the list entries' texts in the current window.
Word ItemTextColour();

// The margins of the current window's drawing area, to put them back.
struct Margins {
  Int16 left = 0;
  Int16 right = 0;
  Int16 bottom = 0;
  Int16 top = 0;
};
// Moves the drawing area's edges outward by these many pixels, at most to
// the window's outer edge; returns the margins it had.
Margins WidenDrawingArea(Int16 left, Int16 right, Int16 top);
void RestoreDrawingArea(const Margins& margins);

}  // namespace velta
