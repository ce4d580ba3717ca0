// The map window as the image game opens it: its interior holds the picture
// exactly, the points fall on their countries there, and the answer windows
// fit beside it on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "lib/data/messages.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/frames.h"
#include "lib/windows/rect.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "platform/display.h"
#include "tests/maps/map_data.h"
#include "tests/support/graphics_host.h"

namespace velta::maps {
namespace {

using testing::GraphicsHost;
using testing::HostSetup;

// The screen as shown at 4:3, 640 × 480, into `path`.
void WriteStretched(const platform::FrameView& f, const std::string& path) {
  std::vector<std::uint32_t> rgb(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      rgb[y * 640 + x] = 0xFF000000u | f.palette[f.pixels[(y * f.height / 480) * f.width + x * f.width / 640]];
  platform::WritePng(path, 640, 480, rgb);
}

class MapWindow : public ::testing::TestWithParam<std::string> {};

TEST_P(MapWindow, InteriorHoldsThePictureAndTheAnswerWindowsFitBeside) {
  const std::string name = GetParam();
  const bool ega = name.rfind("EGA", 0) == 0;
  auto set = ReadMapSet(name);
  ASSERT_TRUE(set);
  const CoordinateFile layout = ReadCoordinateFile(set->tasks.at(0).name);
  ASSERT_EQ(layout.error, "");

  GraphicsHost g(OnScreen(name.substr(0, 3)));
  g.StartWindows();
  // As the game runs: its text font as the default, shadows on.
  Handle font = 0, map = 0, arrow = 0;
  Int16 result = -1;
  LoadFont(font, "VELTA.FON", result);
  ASSERT_EQ(result, 0);
  SetDefaultFont(font);
  ShadowOn();

  bool ok = false;
  OpenWindow(set->title, 0, GameAreaBottom(), static_cast<Int16>(layout.windowWidth),
             static_cast<Int16>(layout.windowHeight), ok);
  ASSERT_TRUE(ok);
  const Rect mapRect = CurrentWindow()->rect;
  EXPECT_EQ(mapRect.x1, 0);
  EXPECT_EQ(mapRect.y1, GameAreaBottom()) << "the window was moved to fit the screen";
  LoadPicture(map, name + ".PCX", result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(InnerWidth(), layout.pictureX + PictureWidth(map));
  EXPECT_EQ(InnerHeight(), layout.pictureY + PictureHeight(map));
  PutPicture(map, static_cast<Int16>(layout.pictureX), static_cast<Int16>(layout.pictureY));

  const Word border = ega ? 0 : 1;
  for (const Task& task : set->tasks)
    for (const MapCountry& c : ReadCoordinateFile(task.name).countries) {
      if (!c.fillMark) continue;
      for (const MapPoint& p : c.points)
        EXPECT_NE(GetPixel(static_cast<Int16>(p.x), static_cast<Int16>(p.y)), border)
            << task.name << " " << ToUtf8(c.name) << " " << p.x << "," << p.y;
    }

  if (const char* dir = std::getenv("VELTA_MAP_SNAPSHOTS")) {
    LoadPicture(arrow, "Pil.Pcc", result);
    ComputePictureMask(arrow, 0);
    const auto all = ReadCoordinateFile(set->tasks.at(0).name).countries;
    const MapCountry c = *std::find_if(all.begin() + all.size() / 2, all.end(), [](auto& c) { return c.fillMark; });
    SetColorIndex(ega ? 12 : 1);
    for (const MapPoint& p : c.points) FillArea(kSolidPattern, static_cast<Int16>(p.x), static_cast<Int16>(p.y), border);
    PutPicture(arrow, static_cast<Int16>(c.points[0].x + 2), static_cast<Int16>(c.points[0].y + 2));
    WriteStretched(g.host().frameSource()->Frame(), std::string(dir) + "/" + name + "-window.png");
    DisposePicture(arrow);
  }

  // The answer windows: three names of 25 characters in a column, or the
  // list of all names (at most 24 characters, 25 allowed) with a scroll bar,
  // as many rows high as the map window allows; 8 pixels right of the map
  // window, level with its top.
  SelectFont(font);
  const Int16 h = CharHeight(), m = CharWidth('M');
  const Int16 right = WindowRight(), top = WindowTop();
  const int rows = (top - WindowBottom() - 3) / h - 1;
  EXPECT_GE(rows, 5);
  struct Answer {
    Int16 width, height;
  };
  const Answer answers[] = {
      {static_cast<Int16>(25 * m - 1 + 16), static_cast<Int16>(3 * h + 2 + h + 1)},
      {static_cast<Int16>(25 * m + 14 + 2 + 16), static_cast<Int16>(rows * h + 2 + h + 1)},
  };
  for (const Answer& a : answers) {
    WindowRecord w;
    InitWindowRecord(w);
    SetWindowAnchor(Anchor::Left, Anchor::Top);
    DefineWindow(w, FromUtf8("Дай ответ"), static_cast<Int16>(right + 8), top, a.width, a.height, ok);
    ResetWindowAnchor();
    ASSERT_TRUE(ok);
    EXPECT_FALSE(RectsOverlap(w.rect, mapRect)) << "an answer window of " << a.width << " pixels covers the map";
    EXPECT_EQ(w.rect.y2, top);
    ReleaseWindow(w);
  }
  DisposePicture(map);
  CloseWindow();
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapWindow, ::testing::ValuesIn(MapSetNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace velta::maps
