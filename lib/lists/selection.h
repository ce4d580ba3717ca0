// Selection lists: freely placed one-line items with a box each, a marker on
// the current item that the arrow keys move along neighbour links and that
// follows the mouse pointer, ended by an exit key or a click.
//
// Positions are pixels of the current window's drawing area, y upward.
// Items live on the heap (kListItemSize bytes each), owned by their list.
#pragma once
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include "lib/graphics/input.h"
#include "lib/windows/rect.h"
#include "platform/types.h"

namespace velta {

// A set of 256 key codes: characters, or scan codes of extended keys.
using CodeSet = std::bitset<256>;

struct ItemPoint {
  Int16 x = 0;
  Int16 y = 0;
  friend bool operator==(const ItemPoint&, const ItemPoint&) = default;
};

struct ListItem {
  bool selectable = true;
  bool ticked = false;    // the first character shows as "■"
  bool filled = false;    // box in BarColor, text in BarTextColor, never greyed out
  Rect box;               // inverted as the marker, hit by the pointer
  ItemPoint textAt;       // baseline start of the text
  std::string text;       // at most kItemTextLength characters
  Word up = 0;            // neighbour item numbers; 0 none
  Word down = 0;
  Word left = 0;
  Word right = 0;
  ListItem* next = nullptr;
};

inline constexpr std::size_t kItemTextLength = 80;
// Heap bytes of one item.
inline constexpr std::size_t kListItemSize = 3 + 8 + 4 + (kItemTextLength + 1) + 8 + 4;

struct ItemList {
  ListItem* first = nullptr;
  Word count = 0;
  KeyRecord lastKey;      // (0, 0) when a click ended the selection
  bool chosen = false;
  CodeSet exitExtended;
  CodeSet exitCharacters;
  Word current = 0;       // item number; 0 none
  bool markerShown = false;
};

enum class Alignment : Byte { Left = 0, Centre = 1, Right = 2 };

// Start-up of the lists: the module settings below, and the scroll-bar
// state of the scrolling lists.
void InitSelectionLists();

const CodeSet& DefaultExitExtended();
const CodeSet& DefaultExitCharacters();
// Rows of a scrolling list laid out by default; callers may change it for a
// while and put it back.
Word MaxRows();
void SetMaxRows(Word rows);
// Inner width in pixels of a scrolling list's scroll bar.
Int16 ScrollBarWidth();
Alignment LineAlignment();

void InitItemList(ItemList& list);
// A new item at the end, with the defaults of ListItem; current becomes 1.
// Returns its number.
Word AppendItem(ItemList& list);
// An item whose box fits the text at (x, y), the bottom of the box; the
// exit sets become the defaults, with F1 and F10 for the enabled command
// bar fields.
void AddButton(ItemList& list, Int16 x, Int16 y, std::string_view text);
// Item n; any n ≤ 1 gives the first. Precondition: n ≤ count, count ≥ 1.
ListItem* GetItem(const ItemList& list, int n);
void LinkAsColumn(ItemList& list);
void LinkAsRow(ItemList& list);
// Columns of `perColumn` items from the first.
void LinkAsGrid(ItemList& list, int perColumn);
void AddExitKey(ItemList& list, KeyRecord key);

void DrawItem(const ListItem& item, bool marked);
// Inverts an item's box: toggles it between its marked and unmarked look.
void InvertItemBox(const ListItem& item);
void DrawItemList(ItemList& list);
void GreyOutItems(const ItemList& list);
void SelectFromList(ItemList& list);
void FreeItemList(ItemList& list);

}  // namespace velta
