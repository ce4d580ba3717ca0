// Where the data game puts a country's facts and pictures, worked out from
// the window geometry of the facts turn and the heading strip: the interior
// of `FactsWindow`, the rows of the fact values, the place of a fact picture
// (lower right corner on the window's lower right corner) and the interior
// of the heading strip. Coordinates are pixels with y growing upward.
#pragma once
#include <string>
#include <vector>

#include "lib/data/countrytable.h"

namespace velta::facts_check {

struct Rect {
  int x1 = 0, x2 = -1, y1 = 0, y2 = -1;  // inclusive bounds
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Overlaps(const Rect& o) const {
    return !Empty() && !o.Empty() && x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2;
  }
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};

struct ScreenKind {
  const char* name;
  int width, height;     // pixels
  int charHeight;        // CH, the line spacing
  int charBase;          // rows of the cell below the baseline
  int charWidth;         // every character of the shipped fonts is this wide
  int gameAreaBottom;
  bool squeezesPictures; // pictures drawn for 350 lines are squeezed (640×200)
};

// The 640×350 screen with its 8×14 font, and the 640×200 screen with 8×8.
ScreenKind EgaScreen();
ScreenKind CgaScreen();

// `FactsWindow` on the screen, and its interior in screen coordinates.
Rect FactsWindowOuter(const ScreenKind& s);
Rect FactsWindowInner(const ScreenKind& s);
// The heading strip on the screen, and its interior (after its 1-pixel margins).
Rect HeadingStripOuter(const ScreenKind& s);
Rect HeadingStripInner(const ScreenKind& s);

// Row of each present fact (one entry per fact, 1-based): a two-line fact
// pushes the next one down by an extra row.
std::vector<int> FactRows(const CountryRecord& c);
// Total rows taken by a country's facts.
int RowsUsed(const CountryRecord& c);

// Character cell of a text line standing in `row`, `chars` characters long,
// in coordinates of the `FactsWindow` interior.
Rect TextCell(const ScreenKind& s, int row, std::size_t chars);

// Height of a picture of `rows` lines after the squeeze to the screen's
// height (unchanged on a 350-line screen), and which source rows stay
// (indices counted from the bottom row 0).
std::vector<int> SqueezedRows(int rows, int screenHeight);

// Place of a picture `width` × `height` drawn as a fact picture, in
// coordinates of the `FactsWindow` interior.
Rect FactPictureRect(const ScreenKind& s, int width, int height);

// Place of a heading picture, centred in the interior of the heading strip,
// in that interior's coordinates.
Rect HeadingPictureRect(const ScreenKind& s, int width, int height);

// The virtual coordinate conversion of the game: −500 … 500 onto 0 … extent − 1.
int VirtualToPixel(int v, int extent);

}  // namespace velta::facts_check
