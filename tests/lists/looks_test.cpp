// Every look of a list item is readable on both screen types, with and
// without a mouse, on the default and on a white window background: the item's box shows two colours and the text's
// pixels stand out from the background around them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/selection.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "tests/lists/lists_host.h"

namespace velta {
namespace {

using namespace velta::literals;
using testing::GraphicsHost;
using testing::MakeSetup;

struct Look {
  const char* name;
  bool marked = false;
  bool selectable = true;
  bool filled = false;
  bool ticked = false;
};

const Look kLooks[] = {
    {"plain"},
    {"marked", true},
    {"shaded", false, false},
    {"filled", false, true, true},
    {"ticked", false, true, false, true},
};

constexpr std::string_view kText = "Игpа с данными"_cp866;

// The pixels of the current window's area `box`, from its top row.
struct BoxPixels {
  int width = 0, height = 0;
  std::vector<Byte> colour;
  Byte At(int x, int y) const { return colour[static_cast<std::size_t>(y) * width + x]; }
};

BoxPixels ReadBox(const Rect& box) {
  BoxPixels p;
  p.width = box.x2 - box.x1 + 1;
  p.height = box.y2 - box.y1 + 1;
  for (int y = box.y2; y >= box.y1; --y)
    for (int x = box.x1; x <= box.x2; ++x) p.colour.push_back(testing::ScreenPixel(WindX() + x, WindY() + y));
  return p;
}

// Which pixels of the box are the text's ink: the text written alone in a
// cleared window, in a colour other than the background.
std::vector<bool> InkOf(std::string_view shown, const ListItem& item) {
  ClearWindow();
  const Word back = CurrentWindow()->backColour;
  SetColorIndex(back == LogicalColour(15) ? LogicalColour(0) : LogicalColour(15));
  UseTransparentText();
  MoveTo(item.textAt.x, item.textAt.y);
  WriteAligned(shown);
  const BoxPixels p = ReadBox(item.box);
  std::vector<bool> ink;
  for (Byte c : p.colour) ink.push_back(c != back);
  ClearWindow();
  return ink;
}

// The share of ink pixels whose colour differs from what the pixels around
// the text have on the same squares of a checkerboard (a shaded item is
// shaded every other pixel).
double InkStandingOut(const BoxPixels& p, const std::vector<bool>& ink) {
  std::map<Byte, int> around[2];
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (!ink[y * p.width + x]) ++around[(x + y) % 2][p.At(x, y)];
  Byte background[2] = {0, 0};
  for (int parity : {0, 1}) {
    int best = -1;
    for (auto [colour, count] : around[parity])
      if (count > best) best = count, background[parity] = colour;
  }
  int inked = 0, standing = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (!ink[y * p.width + x]) continue;
      ++inked;
      if (p.At(x, y) != background[(x + y) % 2]) ++standing;
    }
  return inked == 0 ? 0.0 : static_cast<double>(standing) / inked;
}

TEST(ItemLooks, EveryLookIsReadableOnBothScreensWithAndWithoutAMouse) {
  struct Setting {
    const char* screen;
    bool mouse;
    bool white;
  };
  std::vector<Setting> settings;
  for (const char* screen : {"EGA", "CGA"})
    for (bool mouse : {true, false})
      for (bool white : {false, true}) settings.push_back({screen, mouse, white});
  for (const auto& [screen, mouse, white] : settings) {
    for (const Look& look : kLooks) {
      SCOPED_TRACE(std::string(screen) + (mouse ? " mouse " : " keyboard ") + look.name + (white ? " on white" : ""));
      GraphicsHost g(MakeSetup({screen}, testing::Settle() + "key Enter\n", mouse));
      g.StartWindows();
      // A window in the default colours, or one whose background is the
      // colour of item texts.
      if (white) SetWindowColours(-1, LogicalColour(15), -1, -1, -1, kSolidPattern);
      bool ok = false;
      OpenWindow("", 16, 16, 320, 8 * CharHeight(), ok);
      ResetWindowColours();
      ASSERT_TRUE(ok);
      ItemList list;
      InitItemList(list);
      AddButton(list, 8, 8, " Да "_cp866);
      AddButton(list, 8, static_cast<Int16>(16 + CharHeight()), kText);
      LinkAsColumn(list);
      ListItem& item = *GetItem(list, 2);
      item.selectable = look.selectable;
      item.filled = look.filled;
      item.ticked = look.ticked;
      std::string shown(kText);
      if (look.ticked) shown = std::string("■"_cp866) + shown.substr(1);
      const std::vector<bool> ink = InkOf(shown, item);

      list.current = look.marked ? 2 : 1;
      DrawItemList(list);
      if (look.marked && mouse) {
        // The pointer rests on the item; the selection marks it.
        const int x = WindX() + item.box.x1 + 4, y = WindY() + item.box.y1 + 2;
        g.host().mouse.MoveTo(x, YMax() - y);
        SelectFromList(list);
        ASSERT_EQ(list.current, 2);
      }
      ASSERT_EQ(list.markerShown && list.current == 2, look.marked);

      const BoxPixels p = ReadBox(item.box);
      EXPECT_GE(std::set<Byte>(p.colour.begin(), p.colour.end()).size(), 2u);
      EXPECT_GE(InkStandingOut(p, ink), look.selectable ? 1.0 : 0.5);
      FreeItemList(list);
      CloseWindow();
    }
  }
}

}  // namespace
}  // namespace velta
