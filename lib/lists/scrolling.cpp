/*
 * Shows a long list through a fixed number of rows, with a scroll bar when the lines do not fit,
 * and lets the user pick a line by key or mouse. Lines are added, laid out, drawn and then
 * selected from; scrolling changes only which line the top row shows, while the row boxes stay
 * put. Coordinates grow upwards, so the first row has the highest y and the lower arrow moves
 * forward. A selection alternates between a mouse phase, which follows the pointer until a key
 * waits, and a key step, which moves the marker. Thumb and marker positions live in one record
 * shared by all lists.
 */
#include "lib/lists/scrolling.h"

#include <algorithm>
#include <initializer_list>

#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/textutil.h"

namespace velta {

namespace {

// Describes the list last drawn or selected from, not a particular one, so SelectFromScrollList
// computes it afresh before using it.
ScrollBarState bar;

// The selection's mouse state across its passes.
struct MouseOutcome {
  // Makes the first mouse phase of a selection follow the pointer even if the mouse has not moved.
  bool firstTime = true;
  bool pick = false;
  // Set along with pick when the click fell outside the list, so the selection ends without a
  // choice.
  bool cancel = false;
};

Int16 LineHeight() { return CharHeight(); }
Int16 CellWidth() { return CharWidth('M'); }

bool HasScrollBar(const ScrollList& s) { return s.view.rows < s.view.total; }

// Inverting the same box twice restores it. Each marker drawn must therefore be removed exactly
// once, which is what markerShown, hover and bar.markerBox keep track of.
void Invert(const Rect& r) { InvertBox(r.x1, r.x2, r.y1, r.y2); }

void Fill(Word colour, Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  SetColorIndex(colour);
  FillBlock(kSolidPattern, x1, x2, y1, y2);
}

void Polyline(std::initializer_list<ItemPoint> points) {
  // The first point is read without a test, so the list of points must not be empty.
  const ItemPoint* p = points.begin();
  MoveTo(p->x, p->y);
  for (++p; p != points.end(); ++p) LineTo(p->x, p->y);
}

bool PointerIn(Int16 x1, Int16 x2, Int16 y1, Int16 y2) { return MouseInWindowRect(x1, y1, x2, y2); }

// Row r borrows the box of item r, whatever line it shows now: the layout puts the first items in
// the rows from the top down, and scrolling never changes their boxes.
const Rect& RowBox(const ScrollList& s, Int16 r) { return GetItem(s.list, r)->box; }

// Inverts the row that shows current, when it is in view, and remembers it
// as the row carrying the marker.
void InvertCurrentRow(const ScrollList& s) {
  const Int16 r = RowOfLine(s.view, static_cast<Int16>(s.list.current));
  // RowOfLine gives -1 for a line out of view; then nothing is inverted, and MoveMarker knows
  // there is nothing to remove.
  bar.markerBoxOnScreen = r > 0;
  if (r <= 0) return;
  bar.markerBox = RowBox(s, r);
  Invert(bar.markerBox);
}

Int16 LongestLine(const ScrollList& s) {
  std::size_t longest = 0;
  for (const ListItem* item = s.list.first; item; item = item->next) longest = std::max(longest, item->text.size());
  return static_cast<Int16>(longest);
}

// Draws line n, unmarked, in the row that shows it (over what the row
// showed before).
void DrawLine(ScrollList& s, Int16 n) {
  ListItem copy;
  // Works on a copy, because the item's own box belongs to its place in the layout and not to the
  // row that shows it now.
  PlaceInRow(s, n, copy, n);
  DrawItem(copy, false);
}

void DrawRows(ScrollList& s) {
  const Int16 shown = std::min(s.view.total, s.view.rows);
  for (Int16 r = 1; r <= shown; ++r) DrawLine(s, LineInRow(s.view, r));
}

// The track is L pixels long; the thumb's distance from the lower arrow box
// is proportional to the lines below the view.
void ComputeThumb(const ScrollList& s) {
  const Rect& f = s.frameBox;
  const Int16 h = LineHeight();
  const double track = f.y2 - f.y1 - 2 * h - 2;
  // At least 1, so that an empty list does not divide by zero.
  const double total = std::max<Int16>(s.view.total, 1);
  // With f.y1 = 0, characters 16 high, 10 rows and 25 lines, the track is 159 - 32 - 2 = 125. At
  // top = 1 there are 15 lines below, so the thumb starts at 17 + 75 = 92, is 50 + 1 = 51 long and
  // ends at 142, the track's upper end. At top = 16 it starts at 17, the lower end.
  bar.thumbBottom = static_cast<Int16>(f.y1 + h + 1 + RoundAway((s.view.total - LastVisible(s.view)) * track / total));
  bar.thumbLength = static_cast<Int16>(RoundAway(track * s.view.rows / total) + 1);
  bar.thumbTop = static_cast<Int16>(bar.thumbBottom + bar.thumbLength - 1);
}

void FillTrack(const ScrollList& s) {
  const Rect& f = s.frameBox;
  const Int16 h = LineHeight(), b = ScrollBarWidth();
  Fill(ScrollTrackColor(), f.x2 + 2, f.x2 + b + 1, f.y1 + h + 1, f.y2 - h - 1);
}

void DrawArrows(const ScrollList& s) {
  const Rect& f = s.frameBox;
  const Int16 h = LineHeight();
  // c and c + 1 are the two middle columns of the shaft; q keeps a quarter of the box's height
  // free at both ends.
  const Int16 c = static_cast<Int16>(f.x2 + ScrollBarWidth() / 2 + 1), q = static_cast<Int16>(h / 4);
  SetColorIndex(ScrollArrowColor());
  const Int16 y1 = f.y1, y2 = f.y2;
  Polyline({{c, Int16(y1 + h - q)}, {c, Int16(y1 + q)}, {Int16(c - 2), Int16(y1 + q + 2)},
            {Int16(c + 3), Int16(y1 + q + 2)}, {Int16(c + 1), Int16(y1 + q)}, {Int16(c + 1), Int16(y1 + h - q)}});
  Polyline({{c, Int16(y2 + q - h)}, {c, Int16(y2 - q)}, {Int16(c - 2), Int16(y2 - q - 2)},
            {Int16(c + 3), Int16(y2 - q - 2)}, {Int16(c + 1), Int16(y2 - q)}, {Int16(c + 1), Int16(y2 + q - h)}});
}

void DrawBarFrame(const ScrollList& s) {
  const Rect& f = s.frameBox;
  const Int16 h = LineHeight(), b = ScrollBarWidth();
  const Int16 left = static_cast<Int16>(f.x2 + 1), right = static_cast<Int16>(f.x2 + b + 2);
  SetColorIndex(ScrollFrameColor());
  // Left open on the left side, where the list's own frame already runs at f.x2 + 1.
  Polyline({{left, Int16(f.y1 - 1)}, {right, Int16(f.y1 - 1)}, {right, Int16(f.y2 + 1)}, {left, Int16(f.y2 + 1)}});
  Polyline({{left, Int16(f.y1 + h)}, {right, Int16(f.y1 + h)}});
  Polyline({{left, Int16(f.y2 - h)}, {right, Int16(f.y2 - h)}});
  Fill(ScrollButtonColor(), f.x2 + 2, f.x2 + b + 1, f.y1, f.y1 + h - 1);
  Fill(ScrollButtonColor(), f.x2 + 2, f.x2 + b + 1, f.y2 - h + 1, f.y2);
  if (MousePresent()) DrawArrows(s);
}

// The rows' pixels one row up (the view moves forward) or down, without
// changing top, and the line that now belongs in the exposed row.
void ShiftRows(ScrollList& s, bool forward) {
  const Rect& f = s.frameBox;
  const Int16 h = LineHeight();
  // Callers change top first, so the view already names the line for the exposed row: the last
  // visible one going forward, the top one going back.
  if (forward) {
    CopyBlock(f.x1, f.x2, f.y1, static_cast<Int16>(f.y2 - h), f.x1, static_cast<Int16>(f.y1 + h));
    DrawLine(s, LastVisible(s.view));
  } else {
    CopyBlock(f.x1, f.x2, static_cast<Int16>(f.y1 + h), f.y2, f.x1, f.y1);
    DrawLine(s, s.view.top);
  }
}

// Moves the marker after a key moved current. When the view has moved by
// more than one row since the last marker move (the mouse scrolled it), the
// rows are drawn again, so that they always show the lines of the view.
void MoveMarker(ScrollList& s) {
  const bool pointer = HidePointerForDrawing();
  // The old marker goes before the pixels are shifted, or its inverted row would be copied along
  // with them.
  if (bar.markerBoxOnScreen) Invert(bar.markerBox);
  const int shift = s.view.top - s.viewAtMarkerMove.top;
  if (shift == 1 || shift == -1) ShiftRows(s, shift > 0);
  else if (shift != 0) DrawRows(s);
  InvertCurrentRow(s);
  ShowPointerAfterDrawing(pointer);
}

void DrawDragOutline(const ScrollList& s, Int16 bottom) {
  const Rect& f = s.frameBox;
  const Int16 left = static_cast<Int16>(f.x2 + 2), right = static_cast<Int16>(f.x2 + ScrollBarWidth() + 1);
  const Int16 top = static_cast<Int16>(bottom + bar.thumbLength - 1);
  Polyline({{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}});
}

// Drags the thumb while the button is down, then shows the lines that the
// thumb's place stands for.
void DragThumb(ScrollList& s) {
  if (!HasScrollBar(s)) return;
  const Rect& f = s.frameBox;
  const Int16 h = LineHeight();
  // Keeps the point where the thumb was grabbed under the pointer, so the thumb does not jump when
  // the drag begins.
  const Int16 offset = static_cast<Int16>(MouseWindowY() - bar.thumbBottom);
  const Int16 lowest = static_cast<Int16>(f.y1 + h + 1);
  // Never below lowest, because std::clamp needs its bounds in order.
  const Int16 highest = static_cast<Int16>(std::max<int>(lowest, f.y2 - h - bar.thumbLength));
  SetColorIndex(ScrollDragColor());
  // In Xor mode drawing the same outline again erases it, so the track needs no repainting during
  // the drag.
  SetPaintMode(PaintMode::Xor);
  HidePointer();
  Int16 bottom = bar.thumbBottom;
  while (MouseButtonDown()) {
    bottom = std::clamp<Int16>(static_cast<Int16>(MouseWindowY() - offset), lowest, highest);
    DrawDragOutline(s, bottom);
    ShowPointer();
    const Int16 y = MouseWindowY();
    // Waits until the pointer changes height or the button is let go, with the outline showing
    // meanwhile.
    while (MouseWindowY() == y && MouseButtonDown()) {
    }
    HidePointer();
    DrawDragOutline(s, bottom);
  }
  // Must be back to Replace before ScrollBy draws the list.
  SetPaintMode(PaintMode::Replace);
  const double track = f.y2 - f.y1 - 2 * h - 2;
  const Int16 line = static_cast<Int16>(
      RoundAway((f.y2 - h - 1 - (bottom + bar.thumbLength - 1)) * static_cast<double>(s.view.total) / track) + 1);
  ScrollBy(s, static_cast<Int16>(line - s.view.top));
  ShowPointer();
}

// A click on the track outside the thumb: a page towards the click.
void Page(ScrollList& s) {
  WaitForButtonRelease();
  // Read after the release, so the place where the button was let go decides the direction. Lower
  // on the screen means smaller y and a page forward.
  const bool below = MouseWindowY() < bar.thumbBottom;
  ScrollBy(s, static_cast<Int16>(below ? s.view.rows : -s.view.rows));
}

void RemoveHover(Int16& hover, ScrollList& s) {
  if (hover > 0) {
    Invert(RowBox(s, hover));
    hover = 0;
    s.list.markerShown = false;
  }
}

// The row under the pointer, or 0, from one reading of the mouse.
Int16 RowUnderPointer(const ScrollList& s) {
  Int16 x = 0, y = 0;
  if (!ReadPointerInWindow(x, y)) return 0;
  for (Int16 r = 1; r <= s.view.rows; ++r) {
    if (Contains(RowBox(s, r), x, y)) return r;
  }
  return 0;
}

// One round of the pointer over the rows and the scroll bar. True when a
// click has ended the selection.
bool FollowMouse(ScrollList& s, Int16& hover, MouseOutcome& m) {
  const Rect& f = s.frameBox;
  const Int16 h = LineHeight(), b = ScrollBarWidth();
  ItemList& list = s.list;
  if (!list.markerShown) FollowPointer();
  if (PointerIn(f.x2 + 1, f.x2 + b + 2, f.y1 - 1, f.y1 + h)) {
    // The marker must be off before scrolling, as the block copy would carry the inverted row
    // along.
    RemoveHover(hover, s);
    while (MouseButtonDown()) {
      HidePointer();
      // Needs no test for a scroll bar: ScrollForward returns at once when the last line is in
      // view, as ScrollBack does at the first.
      ScrollForward(s);
      ShowPointer();
    }
  } else if (PointerIn(f.x2 + 1, f.x2 + b, f.y2 - h, f.y2 + 1)) {
    RemoveHover(hover, s);
    while (MouseButtonDown()) {
      HidePointer();
      ScrollBack(s);
      ShowPointer();
    }
  } else if (PointerIn(f.x2 + 1, f.x2 + b, f.y1 + h + 1, f.y2 - h - 1)) {
    RemoveHover(hover, s);
    if (MouseButtonDown()) {
      if (HasScrollBar(s) && PointerIn(f.x2 + 1, f.x2 + b, bar.thumbBottom, bar.thumbTop)) DragThumb(s);
      else Page(s);
    }
  } else if (const Int16 r = RowUnderPointer(s); r > 0) {
    list.markerShown = true;
    m.pick = MouseButtonDown();
    // Inverts only when the row changes; doing so on every round would make the marker flicker.
    if (r != hover) {
      HidePointer();
      if (hover > 0) Invert(RowBox(s, hover));
      Invert(RowBox(s, r));
      ShowPointer();
      hover = r;
    }
  } else {
    list.markerShown = false;
    if (hover > 0) {
      Invert(RowBox(s, hover));
      hover = 0;
    }
    // A click outside the list cancels only while the exit field is disabled.
    if (MouseButtonDown() && !FieldEnabled(kExitField)) m.pick = m.cancel = true;
  }
  if (!m.pick) return false;
  // Waits for the release so that the same press is not taken as a click by whatever runs next.
  WaitForButtonRelease();
  if (m.cancel) {
    if (list.markerShown && hover > 0) Invert(RowBox(s, hover));
    list.markerShown = false;
  } else {
    // The chosen row stays inverted; hover is a row number and becomes a line number through the
    // view.
    list.current = static_cast<Word>(LineInRow(s.view, hover));
  }
  SnapshotMouse();
  return true;
}

// The mouse phase of a pass. True when a click has ended the selection.
bool MousePhase(ScrollList& s, MouseOutcome& m) {
  if (!MousePresent()) return false;
  ItemList& list = s.list;
  bool moved = MouseChanged();
  // The first phase takes away the marker left by drawing and starts following the pointer at
  // once; later ones do so only after the mouse has changed.
  if (m.firstTime) {
    if (list.markerShown) {
      InvertCurrentRow(s);
      list.markerShown = false;
    }
    m.firstTime = false;
    ClearMouseSnapshot();
    moved = true;
  } else if (moved && list.markerShown) {
    InvertCurrentRow(s);
    list.markerShown = false;
  }
  if (!moved) return false;
  ShowPointer();
  Int16 hover = 0;
  m.pick = m.cancel = false;
  // The waiting key is only noticed here, not read; KeyStep reads it after this phase has
  // returned.
  while (!KeyWaiting()) {
    if (FollowMouse(s, hover, m)) return true;
  }
  SnapshotMouse();
  HidePointer();
  // The line under the pointer becomes current, so the keys carry on from there. Without a hovered
  // row current keeps its value, even if it has been scrolled out of view.
  if (hover > 0) {
    Invert(RowBox(s, hover));
    list.current = static_cast<Word>(LineInRow(s.view, hover));
  }
  s.previous = list.current;
  s.viewAtMarkerMove = s.view;
  // The hovered row was just restored and is inverted again through this call, which also records
  // it in bar for MoveMarker.
  InvertCurrentRow(s);
  list.markerShown = true;
  return false;
}

// Moves current by a navigation key; false for any other key.
bool MoveByKey(ScrollList& s, Byte code) {
  Word& current = s.list.current;
  switch (code) {
    // Word is unsigned, so the test keeps current from wrapping round below 0.
    case KeyUp.code:
      if (current > 1) --current;
      return true;
    case KeyDown.code:
      if (current < s.list.count) ++current;
      return true;
    case KeyPgUp.code:
      // PgUp and PgDn go to the first and last line of the list, not one page on.
      current = 1;
      return true;
    case KeyPgDn.code:
      current = s.list.count;
      return true;
    default:
      return false;
  }
}

void KeyStep(ScrollList& s) {
  ItemList& list = s.list;
  // Puts the marker on current before the key is handled, so that MoveMarker has an inversion to
  // take away.
  if (MousePresent() && !list.markerShown) {
    InvertCurrentRow(s);
    list.markerShown = true;
  }
  list.lastKey = ReadKeyRecord();
  // Characters and extended exit keys never move the marker; EndsSelection judges them afterwards.
  if (list.lastKey.kind != 0 || list.exitExtended.test(list.lastKey.code)) return;
  const Byte code = list.lastKey.code;
  if (!MoveByKey(s, code) || list.current == s.previous) return;
  MakeVisible(s.view, static_cast<Int16>(list.current));
  MoveMarker(s);
  // A jump to either end redraws the whole list, including the bar and its thumb.
  if ((code == KeyPgUp.code || code == KeyPgDn.code) && s.view.total > s.view.rows) DrawScrollList(s);
  s.viewAtMarkerMove = s.view;
  s.previous = list.current;
}

bool EndsSelection(const ItemList& list) {
  const KeyRecord k = list.lastKey;
  // The two kinds of key have separate sets, because the same code stands for different keys in
  // each.
  return k.kind == 0 ? list.exitExtended.test(k.code) : list.exitCharacters.test(k.code);
}

// After an abandoned selection: the marker back on the entry line, or on
// the nearest line in view.
void PutCurrentBack(ScrollList& s, Word entry) {
  ItemList& list = s.list;
  // Removes the marker while current still names its row; only then may current change.
  if (list.markerShown || !MousePresent()) InvertCurrentRow(s);
  list.markerShown = false;
  list.current = static_cast<Word>(std::clamp<Int16>(static_cast<Int16>(entry), s.view.top, LastVisible(s.view)));
  if (!MousePresent()) {
    InvertCurrentRow(s);
    list.markerShown = true;
  }
}

}  // namespace

Int16 LastVisible(const ListView& v) { return static_cast<Int16>(v.top + v.rows - 1); }

Int16 RowOfLine(const ListView& v, Int16 n) {
  return v.top <= n && n <= LastVisible(v) ? static_cast<Int16>(n - v.top + 1) : Int16(-1);
}

Int16 LineInRow(const ListView& v, Int16 r) { return static_cast<Int16>(r + v.top - 1); }

void MakeLastVisible(ListView& v, Int16 n) { v.top = static_cast<Int16>(n - v.rows + 1); }

void MakeVisible(ListView& v, Int16 n) {
  if (n < v.top) v.top = n;
  else if (n >= LastVisible(v) && LastVisible(v) < v.total) MakeLastVisible(v, n);
}

void InitScrollBarState() { bar = ScrollBarState{}; }
const ScrollBarState& ScrollBar() { return bar; }

void InitScrollList(ScrollList& s) {
  InitItemList(s.list);
  s.view = {};
  s.viewAtMarkerMove = {};
  s.rowOrigin = {};
  s.frameBox = {};
  s.width = 0;
  s.previous = 0;
}

void AddLine(ScrollList& s, std::string_view text) {
  // Text beyond kItemTextLength is dropped. The new line has no usable box until the list is laid
  // out again.
  GetItem(s.list, AppendItem(s.list))->text = std::string(text.substr(0, kItemTextLength));
}

void LayoutScrollList(ScrollList& s, Int16 x, Int16 y, Int16 maxChars, Int16 maxRows) {
  const Int16 h = LineHeight(), w = CellWidth();
  ItemList& list = s.list;
  s.view.rows = std::min<Int16>(static_cast<Int16>(list.count), maxRows);
  s.width = std::min(maxChars, LongestLine(s));
  const Int16 right = static_cast<Int16>(x + w * s.width - 1);
  s.frameBox = {x, right, y, static_cast<Int16>(y + s.view.rows * h - 1)};
  s.rowOrigin = {x, static_cast<Int16>(y + h * (s.view.rows - 1))};
  // Exit characters set by the caller are kept, and with them the extended keys; the defaults
  // apply only when no character is set.
  if (list.exitCharacters.none()) {
    list.exitExtended = DefaultExitExtended();
    list.exitCharacters = DefaultExitCharacters();
  }
  if (FieldEnabled(kHelpField)) list.exitExtended.set(KeyF1.code);
  if (FieldEnabled(kContinueField)) list.exitExtended.set(KeyF10.code);
  s.view.total = static_cast<Int16>(list.count);
  s.view.top = 1;
  int i = 0;
  for (ListItem* item = list.first; item; item = item->next, ++i) {
    item->text = JustifyText(static_cast<int>(LineAlignment()), item->text, s.width);
    // With y = 0, 10 rows and characters 16 high, the first line gets y 144 to 159 and the tenth 0
    // to 15. Later ones fall below the frame, which does no harm since only the first rows' boxes
    // are used for drawing.
    const Int16 bottom = static_cast<Int16>(s.rowOrigin.y - h * i);
    item->box = {x, right, bottom, static_cast<Int16>(bottom + h - 1)};
    item->textAt = {x, static_cast<Int16>(s.rowOrigin.y + CharBase() - h * i)};
  }
}

void LayoutScrollListDefault(ScrollList& s) {
  LayoutScrollList(s, 0, 0, LongestLine(s), std::min<Int16>(static_cast<Int16>(s.list.count), static_cast<Int16>(MaxRows())));
}

void PlaceInRow(ScrollList& s, Int16 n, ListItem& copy, Int16 m) {
  const Int16 savedTop = s.view.top;
  // Moves the view only to learn which row line n has once line m is visible; top is put back at
  // the end. Line n must be in view at that point, as its row number is used unchecked.
  MakeVisible(s.view, m);
  const ListItem& row = *GetItem(s.list, RowOfLine(s.view, n));
  copy = *GetItem(s.list, n);
  // Cuts the copy off from the list, so that following it cannot lead to the other items.
  copy.next = nullptr;
  copy.box.y1 = row.box.y1;
  copy.box.y2 = row.box.y2;
  copy.textAt = row.textAt;
  s.view.top = savedTop;
}

void DrawThumb(ScrollList& s) {
  const bool pointer = HidePointerForDrawing();
  const Rect& f = s.frameBox;
  ComputeThumb(s);
  // Repainting the track wipes out the thumb's old place, so it comes before the new thumb.
  FillTrack(s);
  Fill(ScrollThumbColor(), f.x2 + 2, f.x2 + ScrollBarWidth() + 1, bar.thumbBottom, bar.thumbTop);
  ShowPointerAfterDrawing(pointer);
}

void DrawScrollList(ScrollList& s) {
  const bool pointer = HidePointerForDrawing();
  // Having no exit keys at all is taken to mean that the list was never laid out, since the layout
  // fills them in.
  if (s.list.exitExtended.none() && s.list.exitCharacters.none()) LayoutScrollListDefault(s);
  const Rect& f = s.frameBox;
  SetColorIndex(ScrollFrameColor());
  Polyline({{Int16(f.x1 - 1), Int16(f.y1 - 1)}, {Int16(f.x2 + 1), Int16(f.y1 - 1)}, {Int16(f.x2 + 1), Int16(f.y2 + 1)},
            {Int16(f.x1 - 1), Int16(f.y2 + 1)}, {Int16(f.x1 - 1), Int16(f.y1 - 1)}});
  if (HasScrollBar(s)) DrawBarFrame(s);
  MakeVisible(s.view, static_cast<Int16>(s.list.current));
  DrawRows(s);
  // With a mouse the rows start unmarked and the selection sets the marker; without one the
  // current line is marked at once.
  if (MousePresent()) {
    s.list.markerShown = false;
  } else {
    InvertCurrentRow(s);
    s.list.markerShown = true;
  }
  if (HasScrollBar(s)) {
    FillTrack(s);
    DrawThumb(s);
  }
  ShowPointerAfterDrawing(pointer);
}

void ScrollForward(ScrollList& s) {
  if (LastVisible(s.view) >= s.view.total) return;
  const bool pointer = HidePointerForDrawing();
  // current is left alone and may go out of view. The marker has to be off the rows before the
  // call.
  ++s.view.top;
  ShiftRows(s, true);
  DrawThumb(s);
  ShowPointerAfterDrawing(pointer);
}

void ScrollBack(ScrollList& s) {
  if (s.view.top <= 1) return;
  const bool pointer = HidePointerForDrawing();
  --s.view.top;
  ShiftRows(s, false);
  DrawThumb(s);
  ShowPointerAfterDrawing(pointer);
}

void ScrollBy(ScrollList& s, Int16 d) {
  s.view.top = static_cast<Int16>(s.view.top + d);
  // The lower end is checked first and the upper end last, so top can never finish below 1. With
  // 10 rows and 25 lines, moving 10 from top 14 gives 24, which is pulled back to 16.
  if (LastVisible(s.view) > s.view.total) MakeLastVisible(s.view, s.view.total);
  if (s.view.top <= 0) s.view.top = 1;
  s.list.current = static_cast<Word>(s.view.top);
  DrawScrollList(s);
}

void SelectFromScrollList(ScrollList& s) {
  ItemList& list = s.list;
  const bool pointerWasShown = PointerShown();
  const Word entry = list.current;
  ShowCommandFields();
  if (RowOfLine(s.view, static_cast<Int16>(list.current)) < 0) DrawScrollList(s);
  // bar may still describe another list, so the thumb and the marker's box are worked out for this
  // one before mouse or keys use them.
  ComputeThumb(s);
  const Int16 r = RowOfLine(s.view, static_cast<Int16>(list.current));
  bar.markerBoxOnScreen = r > 0;
  if (r > 0) bar.markerBox = RowBox(s, r);
  s.previous = list.current;
  s.viewAtMarkerMove = s.view;
  list.lastKey = KeyNone;
  MouseOutcome mouse;
  bool byMouse = false;
  for (;;) {
    byMouse = MousePhase(s, mouse);
    if (byMouse) break;
    if (KeyWaiting()) {
      KeyStep(s);
      if (EndsSelection(list)) break;
    }
  }
  // A click counts unless it cancelled; a key that ends the selection counts unless it is Esc. The
  // caller finds that key in lastKey.
  list.chosen = byMouse ? !mouse.cancel : list.lastKey != KeyEsc;
  if (!list.chosen) PutCurrentBack(s, entry);
  RemoveCommandFields();
  if (pointerWasShown) ShowPointer();
  else HidePointer();
}

void FreeScrollList(ScrollList& s) {
  FreeItemList(s.list);
  // Back to the empty state, so the list can be filled again.
  InitScrollList(s);
}

}  // namespace velta
