/*
 * Runs the list code on a headless host and judges it by the list's fields, pixels read back and
 * the drawing trace. A test hands the host a script of keys and pointer moves, starts the windows,
 * builds and links a list and draws it; SelectFromList then takes input from the script until the
 * selection ends. The outcome lies in current, chosen, lastKey and markerShown. The host has to
 * exist before a list is built, and lists are freed while it is still alive, because their items
 * take up its heap.
 */
#include "lib/lists/selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "tests/lists/lists_host.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using namespace velta::literals;
using testing::GraphicsHost;
using testing::HostSetup;
using testing::Click;
using testing::Keys;
using testing::MakeSetup;
using testing::Move;


// Buttons in a column on the whole screen, item 1 on top, 20 pixels apart,
// starting at (100, 150).
void BuildColumn(ItemList& list, const std::vector<std::string>& texts) {
  InitItemList(list);
  Int16 y = 150;
  for (const std::string& t : texts) {
    AddButton(list, 100, y, t);
    y = static_cast<Int16>(y - 20);
  }
  LinkAsColumn(list);
}

TEST(SelectionList, ItemsAndExitSets) {
  GraphicsHost g(MakeSetup({"CGA"}, "", false));
  g.StartWindows();
  // Read after StartWindows, so that what the windows themselves allocate does not count against
  // the list.
  const std::size_t heapBefore = platform::TheHost().heap.Used();
  ItemList list;
  InitItemList(list);
  AddButton(list, 10, 20, "One");
  AddExitKey(list, KeyF5);
  AddExitKey(list, KeyRecord{1, 'x'});
  // Of the 90 characters 80 are kept, and the box is measured from the kept text. Box edges are
  // inclusive, hence the 1 taken off below.
  AddButton(list, 10, 40, std::string(90, 'a'));
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(list.current, 1);
  EXPECT_EQ(GetItem(list, 0), list.first);
  EXPECT_EQ(GetItem(list, 1), list.first);
  const ListItem& second = *GetItem(list, 2);
  EXPECT_EQ(second.text.size(), 80u);
  EXPECT_EQ(second.box, (Rect{10, static_cast<Int16>(10 + TextWidth(second.text) - 1), 40,
                              static_cast<Int16>(40 + CharHeight() - 1)}));
  EXPECT_EQ(second.textAt, (ItemPoint{10, static_cast<Int16>(40 + CharBase())}));
  // F5 and x were added before the second button, yet the sets are expected to hold just the
  // defaults again. A caller's own exit keys therefore have to be added after the last button.
  EXPECT_EQ(list.exitExtended, DefaultExitExtended());
  EXPECT_EQ(list.exitCharacters, DefaultExitCharacters());
  EXPECT_TRUE(list.exitCharacters.test(13) && list.exitCharacters.test(27));
  EXPECT_EQ(list.exitCharacters.count(), 2u);
  EXPECT_EQ(list.exitExtended.count(), 1u);
  EXPECT_TRUE(list.exitExtended.test(0x44));
  EXPECT_GT(platform::TheHost().heap.Used(), heapBefore);
  FreeItemList(list);
  EXPECT_EQ(platform::TheHost().heap.Used(), heapBefore);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.count, 0);
}

TEST(SelectionList, HelpFieldAddsF1) {
  GraphicsHost g;
  g.StartWindows();
  EnableField(kHelpField);
  ItemList list;
  InitItemList(list);
  AddButton(list, 0, 0, "A");
  EXPECT_TRUE(list.exitExtended.test(KeyF1.code));
  DisableField(kHelpField);
  FreeItemList(list);
}

TEST(SelectionList, GridLinks) {
  GraphicsHost g(MakeSetup({}, "", false));
  g.StartWindows();
  ItemList list;
  InitItemList(list);
  for (int i = 0; i < 40; ++i) AppendItem(list);
  // With 17 items to a column, right adds 17 and left takes 17 off: 23 leads to 40, but 30 would
  // lead to 47, past the last item, so its link is 0. Down runs on from one column into the next,
  // as from 17 to 18.
  LinkAsGrid(list, 17);
  struct Case {
    int item;
    Word ListItem::*link;
    Word expected;
  } cases[] = {
      {30, &ListItem::right, 0}, {20, &ListItem::left, 3},  {17, &ListItem::down, 18},
      {18, &ListItem::up, 17},   {1, &ListItem::left, 0},   {23, &ListItem::right, 40},
      {40, &ListItem::down, 0},  {1, &ListItem::up, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetItem(list, c.item)->*c.link, c.expected) << "item " << c.item;
  }
  // Linking again must also clear what the former layout set: item 5 has item 4 above it in the
  // grid, but an up link of 0 in the row.
  LinkAsRow(list);
  EXPECT_EQ(GetItem(list, 40)->right, 0);
  EXPECT_EQ(GetItem(list, 5)->left, 4);
  EXPECT_EQ(GetItem(list, 5)->up, 0);
  LinkAsColumn(list);
  EXPECT_EQ(GetItem(list, 40)->down, 0);
  EXPECT_EQ(GetItem(list, 5)->up, 4);
  EXPECT_EQ(GetItem(list, 5)->right, 0);
  FreeItemList(list);
}

// Keyboard selections without a mouse: the keys typed, which item is marked
// unselectable (0 none), and the outcome.
TEST(SelectionList, KeysMoveAlongLinksSkippingUnselectableItems) {
  struct Case {
    std::string keys;
    std::vector<int> unselectable;
    Word current;
    bool chosen;
    KeyRecord lastKey;
  } cases[] = {
      {"key Down Enter\n", {2}, 3, true, KeyEnter},
      {"key Down Down Down F10\n", {2}, 3, true, KeyF10},
      {"key Down Up Enter\n", {}, 1, true, KeyEnter},
      {"key Up Enter\n", {}, 1, true, KeyEnter},
      {"key Down Esc\n", {}, 2, false, KeyEsc},
      {"key Down PgUp Enter\n", {1}, 2, true, KeyEnter},
      {"key PgUp Enter\n", {1, 2}, 3, true, KeyEnter},
      {"key PgDn Enter\n", {3}, 2, true, KeyEnter},
      {"key Right a Enter\n", {}, 1, true, KeyEnter},
  };
  // Down from 1 with item 2 unselectable gives 3, and further Downs stay there. With item 1
  // unselectable PgUp stops at 2, and with item 3 unselectable PgDn does too. Right has no link to
  // follow in a column and the letter a is no exit key, so both leave the marker where it is.
  for (const Case& c : cases) {
    GraphicsHost g(MakeSetup({"CGA"}, c.keys, false));
    g.StartWindows();
    ItemList list;
    BuildColumn(list, {"One", "Two", "Three"});
    for (int n : c.unselectable) GetItem(list, n)->selectable = false;
    DrawItemList(list);
    EXPECT_TRUE(list.markerShown);
    SelectFromList(list);
    EXPECT_EQ(list.current, c.current) << c.keys;
    EXPECT_EQ(list.chosen, c.chosen) << c.keys;
    EXPECT_EQ(list.lastKey, c.lastKey) << c.keys;
    EXPECT_TRUE(list.markerShown);
    FreeItemList(list);
  }
}

TEST(SelectionList, PgUpOnARowWithAnUnselectableFirstItemKeepsTheMarker) {
  GraphicsHost g(MakeSetup({}, "key PgUp Enter\n", false));
  g.StartWindows();
  ItemList list;
  BuildColumn(list, {"One", "Two", "Three"});
  LinkAsRow(list);
  GetItem(list, 1)->selectable = false;
  // In a column, PgUp with item 1 unselectable lands on item 2, as in the key table above. In a
  // row the same key is expected to find no such item, so the marker stays on 3 and Enter still
  // chooses it.
  list.current = 3;
  DrawItemList(list);
  SelectFromList(list);
  EXPECT_EQ(list.current, 3);
  EXPECT_TRUE(list.chosen);
  FreeItemList(list);
}

// Pixel of the current window, read back from the driver.
Word PixelAt(Int16 x, Int16 y) { return GetPixel(x, y); }

TEST(SelectionList, MarkerLookOnTwoAndSixteenColourScreens) {
  for (const char* adapter : {"CGA", "EGA"}) {
    GraphicsHost g(MakeSetup({adapter}, "", false));
    g.StartWindows();
    ListItem plain;
    plain.box = {10, 40, 10, 20};
    plain.textAt = {10, 12};
    plain.text = "    ";
    ListItem marked = plain;
    marked.box = {60, 90, 10, 20};
    const Word before = PixelAt(61, 11);
    DrawItem(plain, false);
    DrawItem(marked, true);
    // The two looks are opposites. On two colours the marked box changes and the plain one keeps
    // the background; on sixteen the plain box changes and the marked one keeps it. The texts are
    // blanks, so no letter touches the pixels tested.
    const bool twoColours = MaxColor() == 1;
    EXPECT_EQ(PixelAt(61, 11) != before, twoColours) << adapter;
    EXPECT_EQ(PixelAt(11, 11) != before, !twoColours) << adapter;
  }
}

TEST(SelectionList, TickedFilledAndGreyedItems) {
  GraphicsHost g(MakeSetup({"EGA"}, "", false));
  g.StartWindows();
  ListItem ticked;
  ticked.box = {10, 40, 10, 23};
  ticked.textAt = {10, 12};
  ticked.ticked = true;
  DrawItem(ticked, true);
  EXPECT_NE(g.Trace().find("\"s\":\"■\""), std::string::npos);
  // The tick takes the place of the first character instead of standing before it, so xAB is drawn
  // as ■AB.
  ticked.text = "xAB";
  DrawItem(ticked, true);
  EXPECT_NE(g.Trace().find("\"s\":\"■AB\""), std::string::npos);

  ListItem filled;
  filled.box = {100, 160, 10, 23};
  filled.textAt = {100, 12};
  filled.text = "    ";
  filled.filled = true;
  // Unselectable as well as filled: the bar colour has to win over the shading that the same item
  // gets below once filled is off.
  filled.selectable = false;
  DrawItem(filled, true);
  EXPECT_EQ(PixelAt(150, 11), BarColor());
  EXPECT_EQ(PixelAt(105, 15), BarColor()) << "inside the text's cells";

  ListItem grey = filled;
  grey.box = {200, 230, 10, 23};
  grey.textAt = {200, 12};
  grey.filled = false;
  DrawItem(grey, true);
  // Shaded: the checkerboard leaves neighbouring pixels different.
  EXPECT_NE(PixelAt(201, 11), PixelAt(202, 11));

  ItemList list;
  InitItemList(list);
  AddButton(list, 300, 10, "    ");
  AddButton(list, 400, 10, "    ");
  GetItem(list, 2)->filled = true;
  DrawItemList(list);
  GreyOutItems(list);
  EXPECT_NE(PixelAt(301, 11), PixelAt(302, 11));
  EXPECT_EQ(PixelAt(405, 11), PixelAt(406, 11));
  FreeItemList(list);
}

TEST(SelectionList, DrawingAListAgainTakesOffShadingAndMarker) {
  for (const char* adapter : {"EGA", "CGA"}) {
    SCOPED_TRACE(adapter);
    GraphicsHost g(MakeSetup({adapter}, "", false));
    g.StartWindows();
    bool ok = false;
    OpenWindow("", 16, 16, 320, 180, ok);
    ASSERT_TRUE(ok);
    ItemList list;
    BuildColumn(list, {"One", "Two", "Three"});
    DrawItemList(list);
    const std::vector<Byte> drawn = testing::ScreenPixels();
    GreyOutItems(list);
    // Inverts item 2 directly, while the list's own marker stands on item 1. The redraw therefore
    // cannot get the old picture back by undoing only what the list's fields record.
    InvertItemBox(*GetItem(list, 2));
    DrawItemList(list);
    EXPECT_EQ(testing::ScreenPixels(), drawn);
    FreeItemList(list);
    CloseWindow();
  }
}

TEST(SelectionList, DrawingAListWithoutSelectableItemsEnds) {
  GraphicsHost g(MakeSetup({"CGA"}, "", false));
  g.StartWindows();
  ItemList list;
  BuildColumn(list, {"One", "Two"});
  for (int n : {1, 2}) GetItem(list, n)->selectable = false;
  list.current = 2;
  DrawItemList(list);
  EXPECT_FALSE(list.markerShown);
  EXPECT_EQ(list.current, 2);
  FreeItemList(list);
  // A freed list is an empty one, with first null and count 0, so drawing must cope with having no
  // items as well as no selectable ones.
  DrawItemList(list);
  EXPECT_FALSE(list.markerShown);
}

// A screen pixel inside the box of item n of BuildColumn's list, drawn on
// the whole screen.
std::string PointAt(int n) { return testing::Move(105, 152 - 20 * (n - 1)); }

TEST(SelectionList, WithAMouseNothingIsMarkedUntilThePointerOrAKeyMovesTheMarker) {
  GraphicsHost g(MakeSetup({}, "key Enter\n", true));
  g.StartWindows();
  ItemList list;
  BuildColumn(list, {"One", "Two", "Three"});
  DrawItemList(list);
  EXPECT_FALSE(list.markerShown);
  SelectFromList(list);
  // Enter ends the selection here too, but it chooses only a marked item; lastKey alone tells how
  // the selection ended.
  EXPECT_FALSE(list.chosen);
  EXPECT_EQ(list.lastKey, KeyEnter);
  FreeItemList(list);
}

TEST(SelectionList, HoverMarksAnItemAndAClickChoosesIt) {
  // One script serves both selections: Enter on item 2 ends the first call, and the move to item 3
  // with its click is left for the second.
  GraphicsHost g(MakeSetup({}, PointAt(2) + Keys("Enter") + PointAt(3) + Click(), true));
  g.StartWindows();
  ItemList list;
  BuildColumn(list, {"One", "Two", "Three"});
  DrawItemList(list);
  SelectFromList(list);
  EXPECT_EQ(list.current, 2);
  EXPECT_TRUE(list.chosen);
  EXPECT_TRUE(list.markerShown);
  SelectFromList(list);
  EXPECT_EQ(list.current, 3);
  EXPECT_TRUE(list.chosen);
  EXPECT_EQ(list.lastKey, KeyNone);
  FreeItemList(list);
}

TEST(SelectionList, AClickOutsideTheItems) {
  // In a window: with "Выход" disabled the click ends the selection
  // unchosen; with it enabled the click is ignored.
  for (bool exitEnabled : {false, true}) {
    GraphicsHost g(MakeSetup({}, Move(300, 150) + Click() + Keys("Enter"), true));
    g.StartWindows();
    bool ok = false;
    OpenWindow("", 0, 0, 600, 300, ok);
    ASSERT_TRUE(ok);
    if (exitEnabled) EnableField(kExitField);
    ItemList list;
    InitItemList(list);
    AddButton(list, 10, 10, "One");
    DrawItemList(list);
    SelectFromList(list);
    EXPECT_FALSE(list.chosen);
    // chosen is false both times, so lastKey tells the cases apart: KeyNone means the click ended
    // the selection, KeyEnter that it went on to the next key.
    EXPECT_EQ(list.lastKey, exitEnabled ? KeyEnter : KeyNone);
    FreeItemList(list);
    CloseWindow();
  }
}

TEST(SelectionList, MovingThePointerOffAnItemTakesTheMarkerOff) {
  GraphicsHost g(MakeSetup({}, PointAt(1) + Move(500, 20) + Keys("Enter"), true));
  g.StartWindows();
  ItemList list;
  BuildColumn(list, {"One", "Two"});
  DrawItemList(list);
  SelectFromList(list);
  // current still names the item marked last, so it means a choice only together with chosen.
  EXPECT_EQ(list.current, 1);
  EXPECT_FALSE(list.markerShown);
  EXPECT_FALSE(list.chosen);
  FreeItemList(list);
}

TEST(SelectionList, OverALongListAMoveMarksTheItemUnderThePointerAtOnce) {
  // Every box of a pass is tested against one reading of the mouse, so a
  // move is seen whole by the pass that reads it, wherever the item stands.
  constexpr int kItems = 20;
  auto top = [](int n) { return 320 - 15 * (n - 1); };
  // Starting from the last and the first item and moving to 3 and 18 puts the new item both before
  // and after the old one in list order. Enter follows the second move directly, so it would
  // choose nothing if the pass had only taken the old marker off.
  for (int from : {kItems, 1}) {
    for (int to : {3, kItems - 2}) {
      GraphicsHost g(MakeSetup({}, Move(105, top(from) + 2) + Move(105, top(to) + 2) + Keys("Enter"), true));
      g.StartWindows();
      ItemList list;
      InitItemList(list);
      for (int n = 1; n <= kItems; ++n) AddButton(list, 100, static_cast<Int16>(top(n)), "Item " + std::to_string(n));
      LinkAsColumn(list);
      DrawItemList(list);
      SelectFromList(list);
      EXPECT_EQ(list.current, to) << "from " << from;
      EXPECT_TRUE(list.chosen) << "from " << from << " to " << to;
      FreeItemList(list);
    }
  }
}

}  // namespace
}  // namespace velta
