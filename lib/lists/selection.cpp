#include "lib/lists/selection.h"

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/scrolling.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;

namespace {

struct SelectionSettings {
  CodeSet defaultExitExtended;
  CodeSet defaultExitCharacters;
  Word maxRows = 10;
  Int16 scrollBarWidth = 14;
  Alignment lineAlignment = Alignment::Left;
};

SelectionSettings settings;

// Hides the pointer for a drawing and says whether it was shown.
bool IsExitKey(const ItemList& list, KeyRecord key) {
  return key.kind == 0 ? list.exitExtended.test(key.code) : list.exitCharacters.test(key.code);
}

bool Selectable(const ItemList& list, Word n) { return GetItem(list, n)->selectable; }

void InvertItem(const ItemList& list, Word n) { InvertItemBox(*GetItem(list, n)); }

bool PointerInBox(const Rect& box) { return MouseInWindowRect(box.x1, box.y1, box.x2, box.y2); }

// The first selectable item under the pointer, or 0. The mouse is read
// once, so that every box is tested against the same position.
Word SelectableItemUnderPointer(const ItemList& list) {
  Int16 x = 0, y = 0;
  if (!ReadPointerInWindow(x, y)) return 0;
  Word n = 1;
  for (const ListItem* item = list.first; item; item = item->next, ++n) {
    if (item->selectable && Contains(item->box, x, y)) return n;
  }
  return 0;
}

// Moves the marker to the first selectable item forward from current,
// wrapping after the last. Returns false when no item is selectable; then
// current is left alone.
bool FindSelectableCurrent(ItemList& list) {
  Word n = list.current > list.count ? Word(1) : list.current;
  for (Word steps = 0; steps < list.count; ++steps) {
    if (Selectable(list, n)) {
      list.current = n;
      return true;
    }
    n = n + 1 > list.count ? 1 : n + 1;
  }
  return false;
}

Word Neighbour(const ListItem& item, Byte code) {
  switch (code) {
    case KeyLeft.code: return item.left;
    case KeyRight.code: return item.right;
    case KeyUp.code: return item.up;
    default: return item.down;
  }
}

// One of the six navigation keys moves current along the links; current
// becomes 0 when the move runs off the links. False for any other code.
bool MoveByKey(ItemList& list, Byte code) {
  switch (code) {
    case KeyLeft.code:
    case KeyRight.code:
    case KeyUp.code:
    case KeyDown.code:
      do {
        list.current = Neighbour(*GetItem(list, list.current), code);
      } while (list.current != 0 && !Selectable(list, list.current));
      return true;
    case KeyPgUp.code:
      list.current = 1;
      while (list.current != 0 && list.current != list.count && !Selectable(list, list.current)) {
        list.current = GetItem(list, list.current)->down;
      }
      return true;
    case KeyPgDn.code:
      list.current = list.count;
      while (list.current != 0 && !Selectable(list, list.current)) {
        list.current = GetItem(list, list.current)->up;
      }
      return true;
    default:
      return false;
  }
}

// Marker step of a pass: off the item `before`, onto current.
void MoveMarkerTo(ItemList& list, Word& before) {
  HidePointer();
  if (list.markerShown) InvertItem(list, before);
  InvertItem(list, list.current);
  list.markerShown = true;
  before = list.current;
  ShowPointer();
  SnapshotMouse();
}

// The waiting step of a pass. Returns whether a click happened; sets
// `changed` when the pointer made another item current.
bool WaitForInput(ItemList& list, bool& changed) {
  for (;;) {
    const bool clicked = MouseButtonDown();
    if (clicked) WaitForButtonRelease();
    const Word hit = SelectableItemUnderPointer(list);
    if (hit != 0) {
      if (hit != list.current || !list.markerShown) {
        list.current = hit;
        changed = true;
      }
    } else {
      if (list.markerShown && MouseChanged() && !clicked) {
        HidePointer();
        SnapshotMouse();
        InvertItem(list, list.current);
        ShowPointer();
        list.markerShown = false;
      }
      FollowPointer();
    }
    if (KeyWaiting() || changed || (clicked && list.markerShown) ||
        (clicked && !FieldEnabled(kExitField))) {
      return clicked;
    }
  }
}

void PrepareMarkerOnEntry(ItemList& list) {
  if (MousePresent()) {
    if (list.markerShown && !PointerInBox(GetItem(list, list.current)->box)) {
      InvertItem(list, list.current);
      list.markerShown = false;
    }
  } else if (!list.markerShown) {
    InvertItem(list, list.current);
    list.markerShown = true;
  }
}

bool ChosenAfterClick(const ItemList& list) {
  if (!MouseInCurrentWindow()) return list.markerShown;
  return list.markerShown || FieldEnabled(kExitField);
}

bool ChosenAfterKey(const ItemList& list) { return list.markerShown && list.lastKey != KeyEsc; }

}  // namespace

void InitSelectionLists() {
  settings = SelectionSettings{};
  settings.defaultExitExtended.set(KeyF10.code);
  settings.defaultExitCharacters.set(KeyEnter.code);
  settings.defaultExitCharacters.set(KeyEsc.code);
  InitScrollBarState();
}

const CodeSet& DefaultExitExtended() { return settings.defaultExitExtended; }
const CodeSet& DefaultExitCharacters() { return settings.defaultExitCharacters; }
Word MaxRows() { return settings.maxRows; }
void SetMaxRows(Word rows) { settings.maxRows = rows; }
Int16 ScrollBarWidth() { return settings.scrollBarWidth; }
Alignment LineAlignment() { return settings.lineAlignment; }

void InitItemList(ItemList& list) { list = ItemList{}; }

Word AppendItem(ItemList& list) {
  auto* item = platform::TheHost().heap.New<ListItem>(kListItemSize);
  if (!list.first) {
    list.first = item;
  } else {
    GetItem(list, list.count)->next = item;
  }
  ++list.count;
  list.current = 1;
  return list.count;
}

void AddButton(ItemList& list, Int16 x, Int16 y, std::string_view text) {
  ListItem& item = *GetItem(list, AppendItem(list));
  item.text = std::string(text.substr(0, kItemTextLength));
  item.box = Rect{x, static_cast<Int16>(x + TextWidth(item.text) - 1), y,
                  static_cast<Int16>(y + CharHeight() - 1)};
  item.textAt = {x, static_cast<Int16>(y + CharBase())};
  list.exitExtended = settings.defaultExitExtended;
  list.exitCharacters = settings.defaultExitCharacters;
  if (FieldEnabled(kHelpField)) list.exitExtended.set(KeyF1.code);
  if (FieldEnabled(kContinueField)) list.exitExtended.set(KeyF10.code);
}

ListItem* GetItem(const ItemList& list, int n) {
  ListItem* item = list.first;
  for (int i = 1; i < n; ++i) item = item->next;
  return item;
}

void LinkAsColumn(ItemList& list) {
  Word i = 1;
  for (ListItem* item = list.first; item; item = item->next, ++i) {
    item->up = i - 1;
    item->down = item->next ? i + 1 : 0;
    item->left = item->right = 0;
  }
}

void LinkAsRow(ItemList& list) {
  Word i = 1;
  for (ListItem* item = list.first; item; item = item->next, ++i) {
    item->left = i - 1;
    item->right = item->next ? i + 1 : 0;
    item->up = item->down = 0;
  }
}

void LinkAsGrid(ItemList& list, int perColumn) {
  int i = 1;
  for (ListItem* item = list.first; item; item = item->next, ++i) {
    item->left = static_cast<Word>(i - perColumn > 0 ? i - perColumn : 0);
    item->right = static_cast<Word>(i + perColumn <= list.count ? i + perColumn : 0);
    item->up = static_cast<Word>(i - 1);
    item->down = static_cast<Word>(item->next ? i + 1 : 0);
  }
}

void AddExitKey(ItemList& list, KeyRecord key) {
  if (key.kind != 0) list.exitCharacters.set(key.code);
  else list.exitExtended.set(key.code);
}

namespace {

// The text colour of an item that is not filled: ItemColor, or, in a
// window whose background is that very colour, the window's text colour,
// so that the text stands out from the background in both looks.
Word PlainItemColour() {
  const Word item = ItemColor();
  const Word back = GetBackground();
  if (item != back) return item;
  const WindowRecord* w = CurrentWindow();
  if (w != nullptr && w->textColour != back) return w->textColour;
  return back == LogicalColour(0) ? LogicalColour(15) : LogicalColour(0);
}

}  // namespace

void InvertItemBox(const ListItem& item) { InvertBox(item.box.x1, item.box.x2, item.box.y1, item.box.y2); }

void DrawItem(const ListItem& item, bool marked) {
  const bool pointer = HidePointerForDrawing();
  UseTransparentText();
  MoveTo(item.textAt.x, item.textAt.y);
  if (item.filled) {
    // The text goes over the bar: its cells show the bar, not the window's
    // background, which opaque cells would paint over the whole box.
    SetColorIndex(BarColor());
    FillBlock(kSolidPattern, item.box.x1, item.box.x2, item.box.y1, item.box.y2);
    SetColorIndex(BarTextColor());
  } else {
    // Drawn afresh over whatever the box showed: an earlier look, a
    // marker, shading. A box outside the window is no error here.
    const bool checking = SuspendPaintErrors();
    SetColorIndex(GetBackground());
    FillBlock(kSolidPattern, item.box.x1, item.box.x2, item.box.y1, item.box.y2);
    PaintResult();
    ResumePaintErrors(checking);
    SetColorIndex(PlainItemColour());
  }
  if (item.ticked) {
    std::string shown(std::string_view("■"_cp866));
    if (item.text.size() > 1) shown += item.text.substr(1);
    WriteAligned(shown);
  } else {
    WriteAligned(item.text);
  }
  const bool twoColours = MaxColor() == 1;
  if (marked == twoColours) InvertItemBox(item);
  if (!item.selectable && !item.filled) ShadeBox(item.box.x1, item.box.x2, item.box.y1, item.box.y2);
  ShowPointerAfterDrawing(pointer);
}

void DrawItemList(ItemList& list) {
  const bool pointer = HidePointerForDrawing();
  const bool found = list.count > 0 && FindSelectableCurrent(list);
  list.markerShown = false;
  Word i = 1;
  for (const ListItem* item = list.first; item; item = item->next, ++i) {
    if (found && i == list.current && !MousePresent()) {
      DrawItem(*item, true);
      list.markerShown = true;
    } else {
      DrawItem(*item, false);
    }
  }
  ShowPointerAfterDrawing(pointer);
}

void GreyOutItems(const ItemList& list) {
  for (const ListItem* item = list.first; item; item = item->next) {
    if (!item->filled) ShadeBox(item->box.x1, item->box.x2, item->box.y1, item->box.y2);
  }
}

void SelectFromList(ItemList& list) {
  const bool pointerWasShown = PointerShown();
  ShowCommandFields();
  PrepareMarkerOnEntry(list);
  Word before = list.current;
  ShowPointer();
  SnapshotMouse();
  bool clicked = false;
  for (;;) {
    bool changed = false;
    clicked = WaitForInput(list, changed);
    list.lastKey = KeyWaiting() ? ReadKeyRecord() : KeyNone;
    if (list.lastKey.kind == 0 && !list.exitExtended.test(list.lastKey.code)) {
      const bool navigation = MoveByKey(list, list.lastKey.code);
      if ((navigation && list.current != 0) || changed) MoveMarkerTo(list, before);
      else list.current = before;
    }
    if (IsExitKey(list, list.lastKey) || clicked) break;
  }
  list.chosen = clicked ? ChosenAfterClick(list) : ChosenAfterKey(list);
  RemoveCommandFields();
  if (!pointerWasShown) HidePointer();
}

void FreeItemList(ItemList& list) {
  ListItem* item = list.first;
  while (item) {
    ListItem* next = item->next;
    platform::TheHost().heap.Dispose(item, kListItemSize);
    item = next;
  }
  InitItemList(list);
}

}  // namespace velta
