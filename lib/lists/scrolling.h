// Scrolling lists: a column of text lines in a framed box of a fixed number
// of rows, with a scroll bar beside it when there are more lines than rows.
// Built on the items and headers of the selection lists; the marker, the
// exit sets and the results (current, chosen, lastKey) are theirs.
//
// Positions are pixels of the current window's drawing area, y upward.
#pragma once
#include <string_view>

#include "lib/lists/selection.h"
#include "lib/windows/rect.h"
#include "platform/types.h"

namespace velta {

// Line numbers from 1.
struct ListView {
  Int16 total = 0;  // number of lines
  Int16 rows = 0;   // visible rows
  Int16 top = 0;    // line shown in the top row
  friend bool operator==(const ListView&, const ListView&) = default;
};

Int16 LastVisible(const ListView& v);
// The row (1 … rows) showing line n, or −1.
Int16 RowOfLine(const ListView& v, Int16 n);
Int16 LineInRow(const ListView& v, Int16 r);
void MakeLastVisible(ListView& v, Int16 n);
void MakeVisible(ListView& v, Int16 n);

struct ScrollList {
  ItemList list;
  ListView view;
  ListView viewAtMarkerMove;  // taken at every marker move
  ItemPoint rowOrigin;        // left edge of the rows, bottom of the top row
  Rect frameBox;              // the visible rows
  Int16 width = 0;            // character cells of a row
  Word previous = 0;          // line current at the last marker move
};

// Where the thumb stands, and the box of the row that carries the marker,
// while a scrolling list is drawn or selected.
struct ScrollBarState {
  Int16 thumbBottom = 0;
  Int16 thumbTop = 0;
  Int16 thumbLength = 0;
  Rect markerBox;
  bool markerBoxOnScreen = false;  // false while current is scrolled out of view
};

// Part of the lists' start-up.
void InitScrollBarState();
const ScrollBarState& ScrollBar();

void InitScrollList(ScrollList& s);
// A new line of at most 80 characters; current becomes 1.
void AddLine(ScrollList& s, std::string_view text);
// Rows of at most maxChars characters, at most maxRows of them, the bottom
// left of the frame at (x, y); the exit sets get their defaults when no
// character exit key is set yet.
void LayoutScrollList(ScrollList& s, Int16 x, Int16 y, Int16 maxChars, Int16 maxRows);
// At (0, 0), the longest line's length, at most MaxRows rows.
void LayoutScrollListDefault(ScrollList& s);
void DrawScrollList(ScrollList& s);
void SelectFromScrollList(ScrollList& s);
void FreeScrollList(ScrollList& s);
// Makes line m visible, copies item n into `copy` in the geometry of the row
// that shows n, and puts top back.
void PlaceInRow(ScrollList& s, Int16 n, ListItem& copy, Int16 m);

// The scroll bar's operations, used by the selection and by callers that
// drive the list themselves.
void DrawThumb(ScrollList& s);
void ScrollForward(ScrollList& s);
void ScrollBack(ScrollList& s);
void ScrollBy(ScrollList& s, Int16 d);

}  // namespace velta
